#!/usr/bin/env bash
# The real game killed (SIGKILL) once it has started leaves the whole start-up log on disk:
# four set-up lines, nine pictures, two music tracks and six sounds, each loaded. Arguments:
# the game directory, the build directory.
set -euo pipefail

game_dir=$1
source "$(dirname "${BASH_SOURCE[0]}")/support/game_driver.sh"
prepare_game_test "$game_dir"

work=$(mktemp -d /tmp/kolvane-killed-XXXXXX)
trap 'stop_game; rm -rf "$work"' EXIT
cp -r "$game_dir" "$work/game"
rm -f "$work/game/opt.dat" "$work/game/dex.dll" "$work/game/log.txt"
log=$work/game/log.txt

"$work/game/kolvane" &
game_pid=$!
find_game_window
# The last start-up line is the sixth sound's; wait for it up to 10 s (a loaded machine starts late).
for _ in $(seq 100); do
    (($(grep -c '^Mix_LoadWAV .* OK$' "$log" 2>/dev/null || true) == 6)) && break
    sleep 0.1
done
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=

count() { grep -c "$1" "$log" || true; }
check "four set-up lines first" \
    test "$(head -n 4 "$log" | tr '\n' '|')" = "Video initialize OK|SDL video initialize OK|SDL audio initialize OK|Mix_open_audio 0|"
check "nine pictures loaded" test "$(count '^Texture .* loading ok$')" -eq 9
check "two music tracks loaded" test "$(count '^Mix_LoadMUS .* OK$')" -eq 2
check "six sounds loaded" test "$(count '^Mix_LoadWAV .* OK$')" -eq 6
check "nothing else" test "$(wc -l <"$log")" -eq 21
[[ $failures -eq 0 ]] || { echo "the log after the kill:"; cat "$log"; }
finish_checks
