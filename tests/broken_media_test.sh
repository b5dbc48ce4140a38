#!/usr/bin/env bash
# The real game started with broken files beside it: each pack file in turn, and every loose file
# (font metrics, particle definitions, settings, high scores, the pictures and sounds in "media/"),
# missing, empty, cut in half or replaced by random bytes. Each time the game starts, writes one
# log line per picture and sound with the failure line for what it could not load, shows its
# menu, plays a game for a few seconds, and exits 0 on a terminate signal.
# Arguments: the game directory, the build directory.
set -euo pipefail

game_dir=$1
binary_dir=$2
source "$(dirname "${BASH_SOURCE[0]}")/support/game_driver.sh"
prepare_game_test "$game_dir"
packtool=$binary_dir/tools/packtool

work=$(mktemp -d /tmp/kolvane-broken-XXXXXX)
cleanup() {
    if [[ -n "$game_pid" ]]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

pictures=(back.jpg intro.jpg font1.png bobcat36.png klocki.jpg posw.png particle.png particle2.png wybuch.png)
musics=(m2.ogg m1.ogg)
samples=(explosion.ogg nextlevel.ogg spadanie.ogg ulozone.ogg greatscore.ogg badscore.ogg)
modes=(missing empty truncated random)

break_file() {  # break_file PATH MODE
    local path=$1 size
    size=$(stat -c %s "$path")
    case $2 in
        missing) rm -f "$path" ;;
        empty) : > "$path" ;;
        truncated) truncate -s $((size / 2)) "$path" ;;
        random) head -c "$((size > 0 ? size : 64))" /dev/urandom > "$path" ;;
    esac
}

# The log must hold the four set-up lines, then one line per picture and per sound in loading
# order, each the success line or the failure line of its kind.
check_log() {  # check_log CASE LOG
    local log=$1/log.txt expected=() name i=0 line
    # The line naming a gamepad, when one is plugged in, is not one of the start's.
    mapfile -t lines < <(grep -v '^Joystick ' "$log")
    for name in "${pictures[@]}"; do expected+=("Texture $name (loading ok|ERROR)"); done
    for name in "${musics[@]}"; do expected+=("Mix_LoadMUS $name .+"); done
    for name in "${samples[@]}"; do expected+=("Mix_LoadWAV $name .+"); done
    if ((${#lines[@]} != 4 + ${#expected[@]})); then
        fail "$2: log.txt has ${#lines[@]} lines, not $((4 + ${#expected[@]}))"
        return
    fi
    for i in "${!expected[@]}"; do
        line=${lines[$((i + 4))]}
        [[ "$line" =~ ^${expected[$i]}$ ]] || fail "$2: log line $((i + 5)) is \"$line\""
    done
}

# A failed load of NAME shows as its failure line.
failure_logged() {  # failure_logged DIR NAME
    local log=$1/log.txt
    case $2 in
        *.jpg | *.png) grep -qx "Texture $2 ERROR" "$log" ;;
        m1.ogg | m2.ogg) grep -q "^Mix_LoadMUS $2 " "$log" && ! grep -qx "Mix_LoadMUS $2 OK" "$log" ;;
        *.ogg) grep -q "^Mix_LoadWAV $2 " "$log" && ! grep -qx "Mix_LoadWAV $2 OK" "$log" ;;
    esac
}

# Starts the game in DIR, clicks "new game", plays for a few seconds, then sends a terminate
# signal, which reaches the game as a quit event.
play_and_quit() {  # play_and_quit DIR CASE
    local window= status=0
    "$1/kolvane" &
    game_pid=$!
    for _ in $(seq 150); do
        window=$(xdotool search --pid "$game_pid" --name '^Kolvane$' 2>/dev/null | head -1 || true)
        [[ -n "$window" ]] && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z "$window" ]]; then
        fail "$2: no game window"
        kill -KILL "$game_pid" 2>/dev/null || true
        wait "$game_pid" || true
        game_pid=
        return
    fi
    check_sdl_library
    click_at 400 58 2>/dev/null || true
    for key in Left space Right Up space Down; do
        xdotool keydown "$key" 2>/dev/null || true
        sleep 0.2
        xdotool keyup "$key" 2>/dev/null || true
    done
    kill -0 "$game_pid" 2>/dev/null || fail "$2: the game stopped by itself"
    kill -TERM "$game_pid" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$game_pid" || status=$?
    game_pid=
    ((status == 0)) || fail "$2: exit status $status after the quit"
}

fresh_copy() {  # fresh_copy DIR: the game directory without the files a run writes
    rm -rf "$1"
    cp -r "$game_dir" "$1"
    rm -f "$1/opt.dat" "$1/dex.dll" "$1/log.txt"
}

run_case() {  # run_case DIR CASE NAMES-THAT-MUST-FAIL...
    local dir=$1 name_of_case=$2
    shift 2
    play_and_quit "$dir" "$name_of_case"
    check_log "$dir" "$name_of_case"
    for name in "$@"; do
        failure_logged "$dir" "$name" || fail "$name_of_case: no failure line for $name"
    done
    echo "ok: $name_of_case"
}

# 1: each pack file in turn. A broken index or data file fails the loads that reach its broken
# part; a missing or empty one fails all of them.
for pack in gfx msx; do
    if [[ $pack == gfx ]]; then names=("${pictures[@]}"); else names=("${musics[@]}" "${samples[@]}"); fi
    for part in def pak; do
        for mode in "${modes[@]}"; do
            dir=$work/game
            fresh_copy "$dir"
            break_file "$dir/$pack.$part" "$mode"
            must_fail=()
            if [[ $mode == missing || $mode == empty ]]; then must_fail=("${names[@]}"); fi
            if [[ $mode == truncated && $part == pak ]]; then must_fail=("${names[-1]}"); fi
            run_case "$dir" "$pack.$part $mode" "${must_fail[@]}"
        done
    done
done

# 2: the loose files. Every file is broken in each of the four ways over four starts, each start
# breaking every file, each in another way; pictures and sounds are unpacked into "media/" first,
# with both indexes declaring no entries.
loose=(font1.txt bobcat36.txt part1.dat stars.dat opt.dat dex.dll)
media=("${pictures[@]}" "${musics[@]}" "${samples[@]}")
for round in 0 1 2 3; do
    dir=$work/game
    fresh_copy "$dir"
    printf '0\n1\n0\n1\n' > "$dir/opt.dat"
    for _ in $(seq 10); do echo "www.example.com 1 10 250"; done > "$dir/dex.dll"
    "$packtool" unpack "$dir/gfx" "$dir/media" > /dev/null
    "$packtool" unpack "$dir/msx" "$dir/media" > /dev/null
    echo "end 0 0" > "$dir/gfx.def"
    echo "end 0 0" > "$dir/msx.def"
    must_fail=()
    i=0
    for file in "${loose[@]}" "${media[@]}"; do
        mode=${modes[$(((i + round) % 4))]}
        i=$((i + 1))
        if [[ -e "$dir/$file" ]]; then path=$dir/$file; else path=$dir/media/$file; fi
        break_file "$path" "$mode"
        if [[ $path == */media/* && $mode != truncated ]]; then must_fail+=("$file"); fi
    done
    run_case "$dir" "loose files, round $((round + 1))" "${must_fail[@]}"
done

finish_checks
