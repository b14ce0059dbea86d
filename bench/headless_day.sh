#!/bin/bash
# A simulated day of the headless game through the automation interface: the full board of
# bench/full_board.h (bench/same_seed/full_board_preferences.json) left to fight for 86,400 s of
# game time in one `advance` of 1/60 s frames. Prints the wall and CPU seconds it took, the peak
# resident memory, and how many window, GL and sound libraries the process had mapped.
#   bench/headless_day.sh build/release/tallowbeacon [SECONDS]
set -eu
game=${1:?usage: headless_day.sh TALLOWBEACON [SECONDS]}
seconds=${2:-86400}
. "$(dirname "$0")/full_board_session.sh"
/usr/bin/time -f '%e %U %S %M' -o "$dir/time" "$game" --headless --automation --seed 5 \
  --now 2026-05-01T12:00:00Z --data-dir "$dir/data" < "$dir/in" > "$dir/out" 2> /dev/null &
exec 3> "$dir/in"
echo "{\"cmd\":\"advance\",\"seconds\":$seconds}" >&3
until grep -q '"frames"' "$dir/out" 2> /dev/null; do sleep 0.2; done
pid=$(pgrep -n -P $! || echo $!)
libs=$(grep -ciE 'libSDL|libepoxy|libGL|libopenal|libX11|libwayland|libasound|libpulse' \
  "/proc/$pid/maps" || true)
rss_now=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
echo '{"cmd":"quit"}' >&3
exec 3>&-
wait
read -r wall user sys peak < "$dir/time"
echo "game seconds: $seconds"
echo "wall seconds: $wall (user $user, system $sys)"
echo "resident after the day: $((rss_now / 1024)) MB (peak $((peak / 1024)) MB)"
echo "window, GL and sound library mappings: $libs"
