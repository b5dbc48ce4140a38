#!/usr/bin/env bash
# The real game started from another working directory: it opens its window, keeps
# running, and writes its files beside its own executable. Arguments: GAME_DIR BINARY_DIR.
set -euo pipefail
game_dir=$1
source "$(dirname "${BASH_SOURCE[0]}")/support/game_driver.sh"
prepare_game_run

work=$(mktemp -d)
trap 'kill -KILL "$game_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$game_dir" "$work/game"
mkdir "$work/elsewhere"
cd "$work/elsewhere"

"$work/game/kolvane" &
game_pid=$!
find_game_window
sleep 1
check "the game keeps running" kill -0 "$game_pid"

check "log.txt is beside the executable" test -f "$work/game/log.txt"
check "no log.txt in the working directory" test ! -e "$work/elsewhere/log.txt"
# A terminate signal reaches the game as a quit event: it ends normally and exits 0.
kill -TERM "$game_pid"
check "the game exits 0 after a terminate signal" exits_with 0
check "the log holds the video line" grep -q '^Video initialize OK$' "$work/game/log.txt"
finish_checks
