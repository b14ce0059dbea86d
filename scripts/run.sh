#!/usr/bin/env bash
# Sets up, builds (release) and starts the game; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tallowbeacon
exec ./build/release/tallowbeacon "$@"
