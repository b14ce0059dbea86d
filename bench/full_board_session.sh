# The opening of the bench scripts that play the full board through the automation interface.
# Sourced after `set -eu`: sets $here (bench/) and $dir, a temporary folder removed on exit,
# holding the full board's saved game (bench/same_seed/full_board_preferences.json) in
# $dir/data and a fifo $dir/in for the commands; the script starts the game on them.
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/data"
cp "$here/same_seed/full_board_preferences.json" "$dir/data/preferences.json"
mkfifo "$dir/in"
