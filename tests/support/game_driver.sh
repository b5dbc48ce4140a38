# Driving the real game under the X server of the test run with xdotool and reading its screen
# from screenshots; sourced by the binary tests. The caller sets work (a scratch folder) and
# starts the game itself, setting game_pid, then calls find_game_window.
# The game runs on the classic SDL 1.2 library it links, or, when KOLVANE_SDL_LIBRARY_DIR names
# a folder (the tests' NAME_compat runs), on the libSDL-1.2.so.0 there; every start proves which.

# Ends the test when there is no display to play on, and chooses the SDL library; the game then
# runs with the dummy audio driver and no leak check of its own.
prepare_game_run() {
    if [[ -z "${DISPLAY:-}" ]]; then
        echo "no X display: run under xvfb-run" >&2
        exit 1
    fi
    use_sdl_library
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    # The game speaks English whatever language the test run's environment asks for; a test of
    # the languages sets them for each start.
    unset LANGUAGE LC_ALL LC_MESSAGES
    export LANG=C
    # In a sanitizer build the game's own leak check at exit runs after the GL driver is unloaded,
    # where the driver's allocations can be neither named nor suppressed; the in-process tests check leaks.
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
}
# prepare_game_run, and skips the test when the game directory has no media.
prepare_game_test() {  # prepare_game_test GAME_DIR
    local game_dir=$1
    prepare_game_run
    if [[ ! -s "$game_dir/gfx.def" || ! -s "$game_dir/msx.def" ]]; then
        echo "SKIPPED: the game directory has no generated media (configured with KOLVANE_MEDIA=OFF)"
        exit 0
    fi
}

# --- the SDL library --------------------------------------------------------------------

sdl_library_dir=
# The folder in KOLVANE_SDL_LIBRARY_DIR goes first on the loader's path, for the game and all it
# starts. Without the library there the run is skipped (status 77), except in CI, which must
# run on both libraries and fails.
use_sdl_library() {
    sdl_library_dir=${KOLVANE_SDL_LIBRARY_DIR:-}
    [[ -z "$sdl_library_dir" ]] && return 0
    if [[ ! -e "$sdl_library_dir/libSDL-1.2.so.0" ]]; then
        echo "no libSDL-1.2.so.0 in $sdl_library_dir: scripts/test fetches libsdl1.2-compat there" >&2
        [[ "${CI:-}" == true ]] && exit 1
        echo "SKIPPED: the second SDL library is not there"
        exit 77
    fi
    export LD_LIBRARY_PATH=$sdl_library_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
}
# The libSDL-1.2 file the run means to test, its links resolved: the one in the chosen folder,
# or the one the loader gives the running game without that folder (the classic library).
expected_sdl_file() {
    if [[ -n "$sdl_library_dir" ]]; then
        readlink -f "$sdl_library_dir/libSDL-1.2.so.0"
    else
        env -u LD_LIBRARY_PATH ldd "/proc/$game_pid/exe" | awk '$1 == "libSDL-1.2.so.0" { print $3 }' |
            xargs -r readlink -f
    fi
}
# The libSDL-1.2 files in the running game's memory map (the kernel names them resolved).
mapped_sdl_files() { awk '$6 ~ /\/libSDL-1\.2\.so/ { print $6 }' "/proc/$game_pid/maps" 2>/dev/null | sort -u; }
runs_on() { [[ -n "$1" && "$(mapped_sdl_files)" == "$1" ]]; }
check_sdl_library() {  # the game just started maps the expected library and no other
    local expected
    expected=$(expected_sdl_file)
    check "the game runs on ${expected:-the expected SDL library} (mapped: $(mapped_sdl_files | xargs))" \
        runs_on "$expected"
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
# Waits up to 20 s for the window of the game just started, focuses it, and checks its library.
find_game_window() {
    soon find_kolvane_window || { echo "the game window never appeared" >&2; exit 1; }
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    check_sdl_library
    sleep 0.5
}
find_window_again() {  # the window is new after a re-creation: waits up to 20 s for it, focuses it
    soon find_kolvane_window || true
    xdotool windowfocus --sync "$window" 2>/dev/null || true
}
find_kolvane_window() { window=$(xdotool search --name '^Kolvane$' 2>/dev/null | head -1 || true); [[ -n "$window" ]]; }
# The game left running when a test ends or starts the next one: ended and waited for, so that
# its window is gone before a search by name could find it instead of the next game's.
stop_game() {
    if [[ -n "$game_pid" ]] && kill -0 "$game_pid" 2>/dev/null; then
        kill "$game_pid"
        wait "$game_pid" 2>/dev/null || true
    fi
    game_pid=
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
holding_exits_with() {  # holding_exits_with KEY CODE: the key held until the game ends, 20 s at most
    xdotool keydown "$1"
    local status=0
    exits_with "$2" || status=$?
    xdotool keyup "$1"
    return "$status"
}
exit_code=
# Waits up to 20 s for the game to end and sets exit_code (empty while the game runs on). Call
# it in the test's own shell, as exits_with does: in a command substitution the test's shell
# may reap the game while the subshell waits, and the subshell then cannot learn the code.
wait_for_exit() {
    exit_code=
    if soon game_ended; then
        exit_code=0
        wait "$game_pid" || exit_code=$?
        game_pid=
    fi
}
game_ended() { [[ ! -e "/proc/$game_pid" || "$(cat "/proc/$game_pid/stat" 2>/dev/null)" == *") Z "* ]]; }
exits_with() {  # exits_with CODE: the game ends within 20 s with that exit code
    wait_for_exit
    [[ "$exit_code" == "$1" ]] || { echo "the game's exit code: ${exit_code:-none, it runs on}" >&2; return 1; }
}
# Tries the command until it succeeds, for the seconds given at most.
within() {  # within SECONDS COMMAND...
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.2
    done
}
# The game's waits: for 20 s at most, as a loaded machine runs the game several times slower.
soon() { within 20 "$@"; }
shows() { take_shot && "$@"; }  # the condition on a fresh screenshot, as in: soon shows menu_shown
# Drops each block as soon as it has left the top row, where the space bar does nothing, then
# waits for the next one there, until the name entry shows (at most 40 blocks); says whether it did.
play_until_name_entry() {
    soon shows play_shown || return 1
    for _ in $(seq 40); do
        soon shows name_entry_or_top_row_empty || return 1
        name_entry_shown && return 0
        press space 0.3
        soon shows name_entry_or_block_at_top || return 1
    done
    return 1
}
name_entry_or_top_row_empty() { name_entry_shown || top_row_empty; }
name_entry_or_block_at_top() { name_entry_shown || ! top_row_empty; }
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
# The mean grey level (0..255) of every cell of the well, one "column row level" line each.
well_levels() {
    convert "$shot" -crop 640x480+18+102 +repage -colorspace gray -scale '20x15!' -depth 8 txt:- |
        sed -nE 's/^([0-9]+),([0-9]+): \( *([0-9.]+).*/\1 \2 \3/p'
}
# A cell holding a square averages above 60; an empty one stays below 50, even under the glow
# around the block or the tutorial's header. A landed block whose four squares share a colour
# is marked and drawn at 70 % over the well, which takes the level's dark colour down to about
# 55: a landed square is told by standing 30 above the darkest cell of its row, which is empty.
tile_shown() {
    well_levels | awk -v c="$1" -v r="$2" '
        $2 == r && (darkest == "" || $3 < darkest) { darkest = $3 }
        $1 == c && $2 == r { level = $3 }
        END { exit !(level != "" && level > darkest + 30) }'
}
# The leftmost column with a square in one of the rows given, or 99.
leftmost_tile() {
    well_levels | awk -v rows="$*" '
        BEGIN { n = split(rows, list, " "); for (i = 1; i <= n; i++) wanted[list[i]] = 1; min = 99 }
        ($2 in wanted) && $3 > 60 && $1 < min { min = $1 }
        END { print min }'
}
top_row_empty() { (($(leftmost_tile 0) == 99)); }
menu_shown() { (($(bright_in_row 58 320 480) > 60)); }           # "new game" at y = 40
play_shown() { (($(bright_in_row 95 690 775) > 30)); }          # "score" at y = 80, x = 732
name_entry_shown() { (($(bright_in_row 150 300 500) > 60)); }   # "please enter your name"
tutorial_header_shown() { (($(bright_in_row 557 250 550 50) > 60)); }  # at 70 % white
new_game_shown() { play_shown && ! tutorial_header_shown; }
high_scores_shown() { (($(bright_in_row 80 170 240) > 10)); }     # the first name, at x = 170
# "developed in ..." at y = 120 crosses x = 140 to 165, where no other page draws.
credits_shown() { (($(bright_in_row 138 140 165) > 5)); }
# Names on the high-score page start at x = 170: "a" ends before x = 190, "tester" reaches past x = 230.
first_high_score_is_tester() { (($(bright_in_row 80 190 240) > 10)); }
