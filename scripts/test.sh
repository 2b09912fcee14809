#!/usr/bin/env bash
# Sets up the machine, builds the debug preset (sanitizers on) and runs every test.
# Extra arguments go to ctest, e.g. scripts/test.sh -R MessageBus
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
cd build/debug
ctest --output-on-failure -j "$jobs" --timeout 600 "$@"
