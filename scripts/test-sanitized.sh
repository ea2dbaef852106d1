#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/) and runs
# every test there. Slower than scripts/test.sh, and run by hand: CI runs scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
[ -f build-asan/build.ninja ] || cmake --preset asan >/dev/null
cmake --build build-asan
cd build-asan
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j2 "$@"
