#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the engine, the platform layer and the command
# line, with the compile commands of build/ (scripts/test.sh makes it). Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/compile_commands.json ] || { echo "check-tidy: build/ has no compile_commands.json; run scripts/test.sh first" >&2; exit 2; }
root=$(pwd)
mapfile -t files < <(git ls-files 'store/*.cpp' 'scan/*.cpp' 'compare/*.cpp' 'config/*.cpp' 'cli/*.cpp' 'platform/*.cpp' 'platform/linux/*.cpp')
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -p build -j "$(nproc)" -quiet "${files[@]/#/$root/}" >"$log" 2>&1 || grep -qE '(warning|error):' "$log"; then
  grep -E -A3 '(warning|error):' "$log" >&2 || cat "$log" >&2
  echo "check-tidy: clang-tidy found the above" >&2
  exit 1
fi
echo "clang-tidy: no findings in ${#files[@]} files"
