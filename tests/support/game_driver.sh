# Driving the real game under the X server of the test run with xdotool and reading its screen
# from screenshots; sourced by the binary tests. The caller sets work (a scratch folder) and
# starts the game itself, setting game_pid, then calls find_game_window.

# Ends the test when there is no display to play on, and skips it when the game directory
# has no media; the game then runs with the dummy audio driver and no leak check of its own.
prepare_game_test() {  # prepare_game_test GAME_DIR
    local game_dir=$1
    if [[ -z "${DISPLAY:-}" ]]; then
        echo "no X display: run under xvfb-run" >&2
        exit 1
    fi
    if [[ ! -s "$game_dir/gfx.def" || ! -s "$game_dir/msx.def" ]]; then
        echo "SKIPPED: the game directory has no generated media (configured with KOLVANE_MEDIA=OFF)"
        exit 0
    fi
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    # In a sanitizer build the game's own leak check at exit runs after the GL driver is unloaded,
    # where the driver's allocations can be neither named nor suppressed; the in-process tests check leaks.
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
check() {  # check DESCRIPTION COMMAND...
    local description=$1
    shift
    if "$@"; then echo "ok: $description"; else fail "$description"; fi
}
# The test's last line: its status from the checks that failed.
finish_checks() {
    if ((failures > 0)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# --- driving the game -------------------------------------------------------------------

game_pid=
window=
find_game_window() {  # waits up to 10 s for the window of the game just started and focuses it
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --name '^Kolvane$' 2>/dev/null | head -1 || true)
        [[ -n "$window" ]] && break
        sleep 0.1
    done
    [[ -n "$window" ]] || { echo "the game window never appeared" >&2; exit 1; }
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 0.5
}
find_window_again() {  # the window is new after a re-creation
    window=$(xdotool search --name '^Kolvane$' | head -1)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
}
stop_game() {  # the game left running when a test ends
    if [[ -n "$game_pid" ]] && kill -0 "$game_pid" 2>/dev/null; then
        kill "$game_pid"
    fi
}
# Keys are read from SDL's keyboard state every 4th frame: a press has to last a few frames.
press() { xdotool keydown "$1"; sleep "${2:-0.15}"; xdotool keyup "$1"; sleep 0.2; }
# The pointer comes from one pixel beside the place: moved to where it already is (a test before
# this one clicked there), it sends no motion, and the game would not know where the click is.
click_at() {
    xdotool mousemove --window "$window" "$1" "$(($2 + 1))" mousemove --window "$window" "$1" "$2"
    sleep 0.2
    xdotool click 1
    sleep 0.4
}
wait_for_exit() {  # waits up to 10 s for the game to end; prints its exit code
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    local code=0
    wait "$game_pid" || code=$?
    game_pid=
    echo "$code"
}
# Tries the command until it succeeds, for 5 s at most: a loaded machine draws and saves late.
soon() {
    local end=$((SECONDS + 5))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.2
    done
}
shows() { take_shot && "$@"; }  # the condition on a fresh screenshot, as in: soon shows menu_shown
# Drops a block every second until the name entry shows (at most 40 blocks); says whether it did.
play_until_name_entry() {
    for _ in $(seq 40); do
        sleep 1.05
        press space 0.3
        sleep 0.3
        take_shot
        if name_entry_shown; then return 0; fi
    done
    return 1
}
# A high-score table in which every entry scores -1, so any finished game earns a place.
losing_table() {
    for _ in $(seq 10); do echo "a 1 10 -1"; done
}

# --- reading the screen -----------------------------------------------------------------

shot_count=0
take_shot() {  # KOLVANE_SHOTS=dir keeps every screenshot there
    shot=$work/shot.ppm  # PPM: writing a PNG takes seconds while the game runs on
    import -window "$window" "$shot"
    shot_count=$((shot_count + 1))
    if [[ -n "${KOLVANE_SHOTS:-}" ]]; then convert "$shot" "$KOLVANE_SHOTS/$shot_count.png"; fi
}
# Pixels of the last screenshot's row y, from x0 to x1, brighter than the grey level given
# (percent; 70 by default): text.
bright_in_row() {
    convert "$shot" -crop "$(($3 - $2 + 1))x1+$2+$1" +repage -colorspace gray -threshold "${4:-70}%" \
        -format '%[fx:int(mean*w+0.5)]' info:
}
menu_shown() { (($(bright_in_row 58 320 480) > 60)); }           # "new game" at y = 40
name_entry_shown() { (($(bright_in_row 150 300 500) > 60)); }   # "please enter your name"
# Names on the high-score page start at x = 170: "a" ends before x = 190, "tester" reaches past x = 230.
first_high_score_is_tester() { (($(bright_in_row 80 190 240) > 10)); }
