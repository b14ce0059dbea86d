#!/usr/bin/env bash
# The balance report: builds the simulator, plays every policy from a first launch and draws
# the report (an HTML page with PNG plots).
#
#   scripts/balance.sh [OUT_DIR] [HOURS]
#
# OUT_DIR defaults to build/balance, HOURS (per policy, on the player's timeline) to 10; the
# away policy, which spends eight hours away between ten-minute sessions, gets AWAY_HOURS
# (default 72). SEED (default 1) seeds every run; BEFORE=DIR adds the milestone table of an
# earlier set of runs to the report.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/balance}"
hours="${2:-10}"
away_hours="${AWAY_HOURS:-72}"
seed="${SEED:-1}"
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tallowbeacon-sim
sim=build/default/tallowbeacon-sim
mkdir -p "$out"
pids=()
for policy in buy shop ads away crystals; do
  h="$hours"
  if [ "$policy" = away ]; then h="$away_hours"; fi
  "$sim" --policy "$policy" --hours "$h" --seed "$seed" --out "$out/$policy.csv" \
    >"$out/$policy.txt" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$out"/*.txt
if [ "$status" -ne 0 ]; then
  echo "balance: a simulation failed (see above)" >&2
  exit 1
fi
before=()
if [ -n "${BEFORE:-}" ]; then before=(--before "$BEFORE"); fi
# Debian's python, where python3-pandas and python3-matplotlib live (a python3 earlier on PATH
# may be another installation without them).
/usr/bin/python3 scripts/balance_report.py "$out" --out "$out/report.html" "${before[@]}"
