#!/usr/bin/env bash
# Builds the web target and plays it in headless Chromium (tests/web/*.test.js): the page on a
# phone-shaped screen with touch, driven through puppeteer-core from tests/web's lockfile.
#
#   scripts/web_test.sh [node --test options...]
#
# Needs what scripts/setup.sh installs (emscripten, chromium, node and npm).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs  # Emscripten's JavaScript optimiser needs Debian's acorn
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
cd tests/web
exec node --test --test-concurrency=1 "$@" page.test.js game.test.js
