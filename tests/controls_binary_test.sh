#!/usr/bin/env bash
# The real game with the player's own controls: a controls.dat that moves left to "a", drop to
# Return and the way back to the menu to "q" is read at start and played with; then keys are
# chosen on the controls page, swapped, kept, and played with after a restart. What is on
# screen is judged from screenshots.
# Arguments: the game directory, the build directory.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/support/game_driver.sh"
prepare_game_test "$1"
game_dir=$1 work=$(mktemp -d /tmp/kolvane-controls-XXXXXX)
trap 'stop_game; rm -rf "$work"' EXIT

rm -rf "$work/game" && cp -r "$game_dir" "$work/game"
controls=$work/game/controls.dat
printf 'left 97 left\nright 275 right\nturn-ccw 273 up\nturn-cw 274 down\ndrop 13 a\npause 112 start\nmenu 113 back\n' \
    > "$controls"
launch() {
    "$work/game/kolvane" &
    game_pid=$!
    find_game_window
}
# The third row's key and pad input in white ("up", "pad up") at y = 102 from x = 390.
controls_shown() { (($(bright_in_row 120 380 700) > 25)); }
options_shown() { (($(bright_in_row 85 220 400 50) > 30)); }   # "fullscreen: " at y = 70
block_column() { leftmost_tile 0 1 2; }
column_is() { (($(block_column) == $1)); }
# The block's column read again from each screenshot: it has stopped moving sideways when two
# screenshots in a row agree.
settled_column=
settled_below() {
    local before=$settled_column
    settled_column=$(block_column)
    [[ "$settled_column" == "$before" ]] && ((settled_column < $1))
}
column_above() { (($(block_column) > $1 && $(block_column) < 99)); }
message_shown() { (($(bright_in_row 290 100 700) > 20)); }  # the line under the rows, at y = 278
file_has() { grep -qx "$1" "$controls"; }

# --- 1: the keys of controls.dat in play -------------------------------------------------

launch
check "the game starts in the menu" soon shows menu_shown
click_at 400 58
check "\"new game\" shows the play screen" soon shows play_shown
press Left 0.3
sleep 0.5
check "the left arrow, no longer bound, leaves the block in column 9" shows column_is 9
press a 0.2
check "a moves the block left" soon shows settled_below 9
moved_to=$settled_column
check "the block leaves row 0" soon shows top_row_empty
press Return
check "Return drops the block to the floor" within 8 shows tile_shown "$moved_to" 14
press Escape
sleep 0.5
check "Escape, no longer bound, leaves the game running" shows play_shown
press q
check "q goes back to the menu" soon shows menu_shown

# --- 2: choosing keys on the controls page ------------------------------------------------

click_at 400 176
check "the options page opens" soon shows options_shown
click_at 400 26
check "\"controls\" opens the controls page" soon shows controls_shown
click_at 300 180
press x
check "x chosen for drop is kept at once" soon file_has "drop 120 a"
click_at 300 78
press x
check "x chosen for move right swaps: right takes x" soon file_has "right 120 right"
check "and drop takes the right arrow" file_has "drop 275 a"
check "the page says what was swapped" shows message_shown
press Escape
check "Escape goes back to the options page" soon shows options_shown
press Escape
check "and Escape again to the menu" soon shows menu_shown
press Escape
check "Escape, a menu key whatever the controls, quits the main page" exits_with 0

# --- 3: the chosen keys after a restart -------------------------------------------------

launch
click_at 400 58
check "a new game after the restart" soon shows play_shown
press x 0.2
check "x moves the block right" soon shows column_above 9
press q
check "q goes back to the menu" soon shows menu_shown
stop_game

finish_checks
