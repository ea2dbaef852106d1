#!/usr/bin/env bash
# Renders every window to PNG under a virtual display: tools/render-windows.sh [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/windows}"
ninja -C build quorin-render >/dev/null
xvfb-run -a -s "-screen 0 1280x1024x24" build/tools/quorin-render "$out"
