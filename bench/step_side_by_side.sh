#!/bin/bash
# The game step's goals, measured side by side against another build (say the previous commit's,
# built into another folder), so that the machine's noise falls on both alike: the full-board and
# shop-open headless frames (game_frame_bench, CPU time, runs interleaved), a simulated day
# through `advance` and ten hours of the buy-button player. Prints each figure for both builds,
# the ratio old / new and the goal.
#   bench/step_side_by_side.sh OLD_BUILD_DIR NEW_BUILD_DIR [ROUNDS] [--long]
# Each build dir holds game_frame_bench, tallowbeacon and tallowbeacon-sim (the release preset).
# --long adds the day (86,400 game seconds) and the ten hours; they take a minute or more each.
set -eu
old=${1:?usage: step_side_by_side.sh OLD_BUILD_DIR NEW_BUILD_DIR [ROUNDS] [--long]}
new=${2:?usage: step_side_by_side.sh OLD_BUILD_DIR NEW_BUILD_DIR [ROUNDS] [--long]}
rounds=${3:-5}
long=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# CPU microseconds of one frame, one line per benchmark, from one run.
frames() {
  "$1/game_frame_bench" --benchmark_format=csv 2> /dev/null |
    awk -F, '/^"BM_GameFrame/ {gsub(/"/, "", $1); print $1, $4}'
}
for i in $(seq 1 "$rounds"); do
  frames "$old" >> "$tmp/old"
  frames "$new" >> "$tmp/new"
done
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
printf '%-24s %10s %10s %8s %8s\n' "figure" "old" "new" "old/new" "goal"
for bm in BM_GameFrameFullBoard:4 BM_GameFrameShopOpen:10; do
  name=${bm%%:*}
  goal=${bm##*:}
  o=$(awk -v n="$name" '$1 == n {print $2}' "$tmp/old" | median)
  n=$(awk -v n="$name" '$1 == n {print $2}' "$tmp/new" | median)
  printf '%-24s %8.2fus %8.2fus %8.2f %6sus\n' "${name#BM_GameFrame}" "$o" "$n" \
    "$(echo "$o / $n" | bc -l)" "$goal"
done

[ "$long" = "--long" ] || exit 0
cpu() { /usr/bin/time -f '%U' -o "$tmp/t" "$@" > /dev/null 2>&1; cat "$tmp/t"; }
day() { "$here/headless_day.sh" "$1/tallowbeacon" | awk '/wall seconds/ {gsub(/[(),]/, ""); print $5}'; }
sim() { cpu "$1/tallowbeacon-sim" --policy buy --hours 10 --seed 1 --out "$tmp/sim.csv"; }
o=$(day "$old"); n=$(day "$new")
printf '%-24s %9ss %9ss %8.2f %7ss\n' "day through advance" "$o" "$n" "$(echo "$o / $n" | bc -l)" 10
o=$(sim "$old"); n=$(sim "$new")
printf '%-24s %9ss %9ss %8.2f %7ss\n' "10 h of the buy player" "$o" "$n" "$(echo "$o / $n" | bc -l)" 10
