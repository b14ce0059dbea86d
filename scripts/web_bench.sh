#!/usr/bin/env bash
# Builds the web target and measures it in headless Chromium (bench/web/page_bench.js): open to
# first frame, the gzip-compressed size of the page's files, the full board's frame period.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node bench/web/page_bench.js
