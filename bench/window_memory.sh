#!/bin/bash
# The window's resident memory as the full board (bench/same_seed/full_board_preferences.json)
# plays in the window, frame after frame, on SDL's offscreen driver and Mesa's software
# rasteriser with two threads. Prints the resident size after every CHUNK frames.
#   bench/window_memory.sh build/release/tallowbeacon [CHUNK] [CHUNKS]
set -eu
game=${1:?usage: window_memory.sh TALLOWBEACON [CHUNK] [CHUNKS]}
chunk=${2:-600}
chunks=${3:-6}
. "$(dirname "$0")/full_board_session.sh"
SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 "$game" --automation --seed 5 \
  --now 2026-05-01T12:00:00Z --data-dir "$dir/data" < "$dir/in" > "$dir/out" 2> /dev/null &
pid=$!
exec 3> "$dir/in"
for i in $(seq 1 "$chunks"); do
  echo "{\"cmd\":\"step\",\"frames\":$chunk}" >&3
  until [ "$(grep -c '"frames"' "$dir/out")" -ge "$i" ]; do sleep 0.2; done
  echo "$((i * chunk)) frames: $(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status") MB"
done
echo '{"cmd":"quit"}' >&3
exec 3>&-
wait "$pid"
