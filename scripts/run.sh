#!/usr/bin/env bash
# Sets up, builds (release) and starts the game; arguments go to the game.
#
#   scripts/run.sh [game options...]     the game in a desktop window
#   scripts/run.sh --web [PORT]          the browser build, served on 127.0.0.1 (default port 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
if [[ "${1:-}" == "--web" ]]; then
  port="${2:-8080}"
  if ! [[ "$port" =~ ^[0-9]+$ ]] || (( port < 1 || port > 65535 )); then
    echo "run.sh: --web expects a port number, not '$port'" >&2
    exit 2
  fi
  export NODE_PATH=/usr/share/nodejs  # Emscripten's JavaScript optimiser needs Debian's acorn
  emcmake cmake --preset web >/dev/null
  cmake --build --preset web -j "$(nproc)"
  echo "Tallow Beacon in the browser: open http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tallowbeacon
exec ./build/release/tallowbeacon "$@"
