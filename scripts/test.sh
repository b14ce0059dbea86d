#!/usr/bin/env bash
# Sets up, builds and runs every test: the default build, then the sanitizer build, then the
# browser build played in headless Chromium, then the fuzz targets for half a minute each
# (scripts/fuzz.sh runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
for preset in default asan; do
  echo "== $preset =="
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== web =="
./scripts/web_test.sh
echo "== fuzz =="
./scripts/fuzz.sh 30
