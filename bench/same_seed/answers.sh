#!/bin/sh
# Prints a same-seed automation run's answers: a fresh game played through its first minutes,
# then a full board left to fight for an hour. Two builds whose game behaves alike print the
# same text, so a speed change can be checked for unchanged behaviour with `diff`:
#   bench/same_seed/answers.sh build/release/tallowbeacon > before.txt   (on the old commit)
#   bench/same_seed/answers.sh build/release/tallowbeacon > after.txt    (on the new one)
#   diff before.txt after.txt
set -eu
game=${1:?usage: answers.sh TALLOWBEACON}
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/fresh" "$dir/full"
cp "$here/full_board_preferences.json" "$dir/full/preferences.json"
opts="--headless --automation --seed 5 --now 2026-05-01T12:00:00Z"
echo "# fresh game"
"$game" $opts --data-dir "$dir/fresh" < "$here/fresh_game.jsonl" 2>/dev/null
echo "# full board"
"$game" $opts --data-dir "$dir/full" < "$here/full_board.jsonl" 2>/dev/null
echo "# saved games"
cat "$dir/fresh/preferences.json" "$dir/full/preferences.json"
