#!/usr/bin/env bash
# Random play for as long as asked: the random-play test (tests/scenarios/random_play_test.cpp)
# over many seeds, several runs at once, with a summary at the end.
#
#   scripts/soak.sh [SEEDS] [ACTIONS] [JOBS] [FIRST] [TEST_BINARY]
#
# SEEDS seeds (default 500) from FIRST (default 1), ACTIONS actions each (default 3000), JOBS runs
# at once (default 6). Each seed that breaks a promise prints its report (seed, action, the last
# actions and a shrunk reproduction) into OUT_DIR (default ./soak-<date>), and the summary lists
# them. Exit code 0 when every seed kept every promise. Runs use TMPDIR for their games' data
# (a tmpfs such as /dev/shm is much faster); a shrink is bounded by TB_RANDOM_PLAY_SHRINK replays
# (default 40 here).
set -euo pipefail

seeds=${1:-500}
actions=${2:-3000}
jobs=${3:-6}
first=${4:-1}
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${5:-$here/build/default/scenarios_tests}
out=${OUT_DIR:-$PWD/soak-$(date -u +%Y%m%dT%H%M%SZ)}
chunk=${CHUNK:-5}

if [[ ! -x "$binary" ]]; then
  echo "soak: no test binary at $binary (build the default preset first)" >&2
  exit 2
fi
mkdir -p "$out"

start=$(date +%s)
# One chunk of seeds per run, each run its own process.
seq "$first" "$chunk" $((first + seeds - 1)) |
  xargs -P "$jobs" -I{} bash -c '
    from={}; count=$(( '"$chunk"' )); last=$(( '"$first"' + '"$seeds"' - 1 ))
    (( from + count - 1 > last )) && count=$(( last - from + 1 ))
    TB_RANDOM_PLAY_SHRINK=${TB_RANDOM_PLAY_SHRINK:-40} TB_RANDOM_PLAY_FIRST=$from TB_RANDOM_PLAY_SEEDS=$count TB_RANDOM_PLAY_ACTIONS='"$actions"' \
      "'"$binary"'" --gtest_filter="Seeds/RandomPlay.*"  \
      > "'"$out"'/seeds-$from.log" 2>&1 || true'
elapsed=$(( $(date +%s) - start ))

failed=$(cat "$out"/seeds-*.log | grep -c '^\[  FAILED  \] Seeds.* ms)$' || true)
ran=$(cat "$out"/seeds-*.log | grep -E '^\[==========\] [0-9]+ tests? from .* ran' |
      awk '{s += $2} END {print s + 0}')
echo "soak: $ran of $seeds seeds played, $actions actions each, in ${elapsed} s on $jobs runs"
echo "soak: $failed broke a promise (reports in $out)"
if (( failed > 0 )); then
  grep -h -A1 '^seed [0-9]*, action' "$out"/seeds-*.log | grep -v '^--$' || true
  exit 1
fi
(( ran == seeds )) || { echo "soak: some runs did not finish (see $out)"; exit 1; }
