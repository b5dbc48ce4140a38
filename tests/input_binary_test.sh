#!/usr/bin/env bash
# The real game's input as a player meets it: Escape held or tapped while leaving the options
# page with a switch to full screen, a key held through the game-over pause, and Return on the
# menu item under the pointer. What is on screen is judged from screenshots.
# Arguments: the game directory, the build directory.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/support/game_driver.sh"
prepare_game_test "$1"
game_dir=$1 work=$(mktemp -d /tmp/kolvane-input-XXXXXX)
# Keys this test holds are let go whatever way it ends.
trap 'xdotool keyup Escape keyup a 2>/dev/null || true; stop_game; rm -rf "$work"' EXIT

launch() {  # a fresh copy of the game directory with the high-score table given, started
    stop_game
    rm -rf "$work/game" && cp -r "$game_dir" "$work/game"
    printf '%s' "$1" > "$work/game/dex.dll"
    "$work/game/kolvane" &
    game_pid=$!
    find_game_window
}
running() { kill -0 "$game_pid" 2>/dev/null; }
options_shown() { (($(bright_in_row 85 220 400 50) > 30)); }       # "fullscreen: " at y = 70, dim
high_score_shown() { (($(bright_in_row 410 280 520) > 40)); }     # "press any key to continue"
game_over_shown() { (($(bright_in_row 36 330 470) > 40)); }       # "game over" at y = 20
# A table no game of a few blocks beats: the game ends with the game-over pause.
unbeaten_table() {
    for _ in $(seq 10); do echo "zz 8 999 99999"; done
}
# Escape held for the seconds given while the options page is left with the full-screen value
# switched twice: the window is made anew, in the same mode, so that the screenshots still see it.
leave_options_remaking_the_window() {
    click_at 400 176
    soon shows options_shown || fail "the options page opens"
    click_at 430 88
    click_at 430 89
    xdotool keydown Escape
    sleep "$1"
    xdotool keyup Escape
    sleep 0.5
    if running; then find_window_again; fi
}

# --- 1: Escape leaving the options page across a new window does not quit ---------------

for hold in 1 0.15; do
    launch "$(unbeaten_table)"
    leave_options_remaking_the_window "$hold"
    check "Escape held $hold s while the window is made anew does not quit" running
    running && check "the menu shows after it" soon shows menu_shown
done
# A release lost while the window was made anew is given up a second later.
sleep 1
press Escape
check "a new Escape on the main page quits with exit code 0" exits_with 0

# --- 2: a key held through the game-over pause leaves the high-score page alone -------------

launch "$(unbeaten_table)"
click_at 400 58
xdotool keydown a
ended=1
for _ in $(seq 40); do
    sleep 1.05
    press space 0.3
    take_shot
    if game_over_shown; then ended=0; break; fi
done
check "blocks piled to the top end the game with the game-over pause" test "$ended" -eq 0
check "the high-score page shows after the pause, the key still held" soon shows high_score_shown
sleep 0.5
take_shot
check "it stays while the key is held" high_score_shown
xdotool keyup a
sleep 0.5
take_shot
check "it stays once the key is released" high_score_shown
press b
check "a new key leaves it for the menu" soon shows menu_shown

# --- 6: Return acts on the item under the pointer ---------------------------------------

xdotool mousemove --window "$window" 400 177 mousemove --window "$window" 400 176
sleep 0.3
xdotool key Return
check "Return on \"options\" under the pointer opens the options" soon shows options_shown
press Escape
check "the game still runs" running
stop_game

finish_checks
