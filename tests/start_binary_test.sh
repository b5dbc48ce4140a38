#!/usr/bin/env bash
# The real game started from another working directory: it opens its window, keeps
# running, and writes its files beside its own executable. Arguments: GAME_DIR BINARY_DIR.
set -euo pipefail
game_dir=$1
[[ -n "${DISPLAY:-}" ]] || { echo "needs DISPLAY"; exit 1; }

# In a sanitizer build the game's own leak check at exit runs after the GL driver is unloaded,
# where the driver's allocations can be neither named nor suppressed; the in-process tests check leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
work=$(mktemp -d)
trap 'kill -KILL "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$game_dir" "$work/game"
mkdir "$work/elsewhere"
cd "$work/elsewhere"

SDL_AUDIODRIVER=dummy "$work/game/kolvane" &
pid=$!

window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --name '^Kolvane$' 2>/dev/null | head -n 1 || true)
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "FAIL: no window captioned Kolvane"; exit 1; }
sleep 1
kill -0 "$pid" || { echo "FAIL: the game stopped by itself"; exit 1; }

[[ -f "$work/game/log.txt" ]] || { echo "FAIL: no log.txt beside the executable"; exit 1; }
[[ ! -e "$work/elsewhere/log.txt" ]] || { echo "FAIL: log.txt written to the working directory"; exit 1; }
# A terminate signal reaches the game as a quit event: it ends normally and exits 0.
kill -TERM "$pid"
status=0
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "FAIL: exit status $status after a quit"; exit 1; }
grep -q '^Video initialize OK$' "$work/game/log.txt" || { echo "FAIL: log lacks the video line"; cat "$work/game/log.txt"; exit 1; }
echo "start binary: 1 passed, 0 failed"
