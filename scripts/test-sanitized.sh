#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test of that build.
#   scripts/test-sanitized.sh            everything, windows included (build-asan/)
#   scripts/test-sanitized.sh --engine   the engine and the command line, no windows
#                                        (build-asan-engine/): what CI runs, at a fraction of the time
# Further arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=asan
if [ "${1:-}" = --engine ]; then
  preset=asan-engine
  shift
fi
folder=build-$preset
[ "$preset" = asan ] && folder=build-asan
scripts/setup.sh
[ -f "$folder/build.ninja" ] || cmake --preset "$preset" >/dev/null
cmake --build "$folder"
cd "$folder"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j2 "$@"
