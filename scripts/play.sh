#!/usr/bin/env bash
# Sets up the machine, builds the release preset's game and tools (gg-showcase, gg-vectors,
# gg-atlas; nothing when they are up to date) and starts the game: in a window when a display
# is available, otherwise headless. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target gravegrill gg-showcase gg-vectors gg-atlas
exec build/release/gravegrill "$@"
