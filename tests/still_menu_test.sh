#!/usr/bin/env bash
# The real game's still menu on the X server of the test run: covered by another window and
# uncovered, minimised and restored, switched to full screen and back, it shows the complete
# menu again each time; a pointer moved after a long still spell shows its hover at once.
# What is on screen is judged from screenshots. Arguments: the game directory, the build directory.
set -euo pipefail

game_dir=$1
source "$(dirname "${BASH_SOURCE[0]}")/support/game_driver.sh"
prepare_game_test "$game_dir"

work=$(mktemp -d /tmp/kolvane-still-XXXXXX)
cover_pid=
cleanup() {
    if [[ -n "$cover_pid" ]] && kill -0 "$cover_pid" 2>/dev/null; then kill "$cover_pid"; fi
    stop_game
    rm -rf "$work"
}
trap cleanup EXIT

cp -r "$game_dir" "$work/game"
rm -f "$work/game/opt.dat" "$work/game/dex.dll" "$work/game/log.txt"
"$work/game/kolvane" &
game_pid=$!
find_game_window

# --- screenshots ---------------------------------------------------------------------------

shot() {  # shot NAME: the game window's 800 x 600 pixels as they are on screen
    import -window root -crop "800x600+$left+$top" +repage "$work/$1.ppm"
}
find_window_on_screen() {  # where the game draws: at 0,0 in a window, centred in full screen
    window=$(xdotool search --name '^Kolvane$' | head -1)
    local geometry
    geometry=$(xwininfo -root -tree | sed -nE 's/^ +0x[0-9a-f]+ \(has no name\): \(\) +800x600\+[0-9-]+\+[0-9-]+ +\+([0-9]+)\+([0-9]+)$/\1 \2/p' | head -1)
    read -r left top <<<"$geometry"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
}
# Pixels of two screenshots differing by more than the given share of the colour range.
differing() { compare -metric AE -fuzz "${3:-0}%" "$work/$1.ppm" "$work/$2.ppm" null: 2>&1 || true; }
same_picture() { (($(differing "$1" "$2") == 0)); }
# The same menu, the pointer's glow allowed to lie elsewhere: a stale or partial picture differs
# by far more than the glow's soft light.
same_menu() { (($(differing "$1" "$2" 20) < 800)); }
# Pixels of a screenshot's row y, x 300 to 499, for which the colour test holds.
pixels_in_row() {  # pixels_in_row NAME Y TEST
    convert "$work/$1.ppm" -crop "200x1+300+$2" +repage -fx "$3" -format '%[fx:int(mean*w+0.5)]' info:
}
white_in_row() { pixels_in_row "$1" "$2" 'r > 0.7 && g > 0.7 && b > 0.7'; }
yellow_in_row() { pixels_in_row "$1" "$2" 'r > 0.7 && g > 0.7 && b < 0.4'; }  # the item under the pointer
point_at() { xdotool mousemove "$((left + $1))" "$((top + $2))"; }
click_on_screen() { point_at "$1" "$2"; sleep 0.2; xdotool click 1; sleep 0.4; }
toggle_full_screen() {  # options, the full-screen value, back: the window is made anew
    click_on_screen 400 176
    click_on_screen 430 88
    click_on_screen 400 386
    sleep 1
    find_window_on_screen
}

find_window_on_screen
point_at 700 500
sleep 1.5
shot still
check "the menu shows once started: \"new game\" in white" test "$(white_in_row still 58)" -gt 60
check "no item is yellow with the pointer beside them" test "$(yellow_in_row still 186)" -eq 0

# --- covered and uncovered ------------------------------------------------------------------

xmessage -geometry 1000x700+0+0 "a window over the game" &
cover_pid=$!
sleep 1
shot covered
check "a window covers the menu" test "$(differing still covered)" -gt 100000
kill "$cover_pid"
wait "$cover_pid" 2>/dev/null || true
cover_pid=
sleep 0.5
shot uncovered
check "the uncovered menu shows whole again" same_picture still uncovered

# --- minimised and restored (unmapped and mapped, as a window manager does) ---------------

sleep 1
xdotool windowunmap "$window"
sleep 1
xdotool windowmap "$window"
sleep 0.5
shot restored
check "the restored menu shows whole again" same_picture still restored

# --- a hover after a long still spell -------------------------------------------------------

sleep 3
point_at 400 176
sleep 0.2
shot hover
check "the hovered item turns yellow at once" test "$(yellow_in_row hover 186)" -gt 20

# --- full screen on and off -----------------------------------------------------------------

toggle_full_screen
shot full_screen
check "the menu shows whole in full screen" same_menu still full_screen
toggle_full_screen
sleep 1
shot windowed_again
check "the menu shows whole in a window again" same_menu still windowed_again

# The main page reads Escape from SDL's keyboard state: the key is held for a few frames.
press Escape
check "Escape ends the program with exit code 0" test "$(wait_for_exit)" -eq 0

finish_checks
