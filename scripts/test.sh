#!/usr/bin/env bash
# Checks the format, builds everything with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
# A warning in our code fails the test run.
cmake -S . -B build -DQUORIN_WERROR=ON >/dev/null
cmake --build build
cd build
ctest --output-on-failure -j2 "$@"
