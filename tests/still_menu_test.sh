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
# Where the game draws: the topmost viewable window of 800 x 600 pixels (xwininfo lists the
# topmost first). The classic library draws in a child of its window, or of a window covering
# the screen in full screen; libsdl1.2-compat in its own window.
find_window_on_screen() {
    window=$(xdotool search --name '^Kolvane$' | head -1)
    local id
    left= top=
    for id in $(xwininfo -root -tree | awk '$0 ~ / 800x600\+/ { print $1 }'); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        read -r left top < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
        break
    done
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
# The picture's place and size on screen: the window's 800 x 600, or in full screen the whole
# screen, which the picture fills scaled.
left=0 top=0 shown_w=800 shown_h=600
point_at() { xdotool mousemove "$((left + $1 * shown_w / 800))" "$((top + $2 * shown_h / 600))"; }
click_on_screen() { point_at "$1" "$2"; sleep 0.2; xdotool click 1; sleep 0.4; }
toggle_full_screen() {  # options, the full-screen value, back: the window is made anew
    click_on_screen 400 176
    click_on_screen 430 88
    click_on_screen 400 386
}
# A fresh screenshot NAME compared with the still menu: shows_as NAME same_picture|same_menu.
shows_as() { shot "$1"; "$2" still "$1"; }
# The same after a window's re-making, which moves the place where the game draws.
found_showing_menu() { find_window_on_screen && [[ -n "$left" ]] && shows_as "$1" same_menu; }
# In full screen the picture fills the test's 4:3 screen, scaled: the screen brought back to
# 800 x 600 is judged by its root-mean-square difference from the still menu (in thousandths),
# which scaling keeps small and a stale or partial picture does not.
full_screen_shows_menu() {
    import -window root -resize '800x600!' "$work/$1.ppm"
    local off
    off=$({ compare -metric RMSE "$work/still.ppm" "$work/$1.ppm" null: 2>&1 || true; } |
        sed -nE 's/.*\((0?\.?[0-9.e-]+)\).*/\1/p' | awk '{ print int($1 * 1000) }')
    ((off < 40))
}
# The menu once drawn and standing still: two screenshots in a row alike, "new game" in white.
menu_stands_still() { shot before_still && shot still && same_picture before_still still && (($(white_in_row still 58) > 60)); }
covered() { shot covered; (($(differing still covered) > 100000)); }
hovered() { shot hover; (($(yellow_in_row hover 186) > 20)); }

find_window_on_screen
point_at 700 500
soon menu_stands_still || true
check "the menu shows once started: \"new game\" in white" test "$(white_in_row still 58)" -gt 60
check "no item is yellow with the pointer beside them" test "$(yellow_in_row still 186)" -eq 0

# --- covered and uncovered ------------------------------------------------------------------

xmessage -geometry 1000x700+0+0 "a window over the game" &
cover_pid=$!
check "a window covers the menu" soon covered
kill "$cover_pid"
wait "$cover_pid" 2>/dev/null || true
cover_pid=
check "the uncovered menu shows whole again" soon shows_as uncovered same_picture

# --- minimised and restored (unmapped and mapped, as a window manager does) ---------------

sleep 1  # a still spell, then one unmapped
xdotool windowunmap "$window"
sleep 1
xdotool windowmap "$window"
check "the restored menu shows whole again" soon shows_as restored same_picture

# --- a hover after a long still spell -------------------------------------------------------

sleep 3
point_at 400 176
check "the hovered item turns yellow" soon hovered

# --- full screen on and off -----------------------------------------------------------------

toggle_full_screen
read -r shown_w shown_h < <(xdpyinfo | sed -nE 's/^ *dimensions: +([0-9]+)x([0-9]+) .*/\1 \2/p')
left=0 top=0
point_at 700 500  # where the pointer was for the still menu; entering full screen may move it
check "the menu shows whole in full screen" soon full_screen_shows_menu full_screen
toggle_full_screen
shown_w=800 shown_h=600
check "the menu shows whole in a window again" soon found_showing_menu windowed_again

# The main page reads Escape from SDL's keyboard state: the key is held until the game ends.
check "Escape ends the program with exit code 0" holding_exits_with Escape 0

finish_checks
