#!/usr/bin/env bash
# The real game as a player uses it, under the X server of the test run: the menu, a game at the
# keyboard, Escape back, the options, the tutorial, a game played to its end with a name entered,
# "exit", the switch to full screen, and the menus at the keyboard alone. What is on screen is
# judged from screenshots.
# Arguments: the game directory, the build directory.
set -euo pipefail

game_dir=$1
source "$(dirname "${BASH_SOURCE[0]}")/support/game_driver.sh"
prepare_game_test "$game_dir"
work=$(mktemp -d /tmp/kolvane-binary-XXXXXX)
trap 'stop_game; rm -rf "$work"' EXIT

start_game() {  # a fresh copy of the game directory, started, its window found and focused
    rm -rf "$work/game"
    cp -r "$game_dir" "$work/game"
    if [[ -n "${1:-}" ]]; then printf '%s' "$1" > "$work/game/dex.dll"; fi
    "$work/game/kolvane" &
    game_pid=$!
    find_game_window
}

# The falling block's leftmost column in the top rows, read again from each screenshot: it has
# stopped moving sideways when two screenshots in a row agree.
block_column=
block_column_settled() {
    local before=$block_column
    block_column=$(leftmost_tile 0 1 2)
    [[ "$block_column" == "$before" ]]
}
moved_left_and_settled() { block_column_settled && ((block_column < 9)); }
block_at_top_in_column() { (($(leftmost_tile 0 1 2) == $1)); }
pause_shown() { (($(bright_in_row 28 150 650) > 150)); }        # the pause message at y = 10
# Pixels of the last screenshot's row y, from x0 to x1, in the menus' yellow hover colour.
yellow_in_row() {
    convert "$shot" -crop "$(($3 - $2 + 1))x1+$2+$1" +repage -fx '(r > 0.7 && g > 0.7 && b < 0.4) ? 1 : 0' \
        -format '%[fx:int(mean*w+0.5)]' info:
}
# The log's lines; the line naming a gamepad, when one is plugged in, is not one of the start's.
lines() { grep -vc '^Joystick ' "$1"; }
texture_lines() { grep -c '^Texture ' "$1"; }
full_screen_saved() { [[ "$(head -1 "$work/game/opt.dat")" == 1 ]]; }
options_read() { [[ "$(tr '\n' ' ' < "$work/game/opt.dat" 2>/dev/null)" == "$1" ]]; }

# --- 1: start, a game at the keyboard, pause, Escape back to the menu --------------------

start_game
check "the game starts in the menu" soon shows menu_shown

click_at 400 58
check "\"new game\" shows the play screen" soon shows play_shown
check "the first block stands in columns 9 and 10 of the top rows" test "$(leftmost_tile 0 1 2)" -eq 9
press Left 0.2
soon shows moved_left_and_settled || true
moved_to=$block_column
check "holding the left arrow moves the block left (column $moved_to)" test "$moved_to" -lt 9
check "the block leaves row 0, where the space bar does nothing" soon shows top_row_empty
press space
# On its own the block falls a row a second (61 frames) and would need 11 s or more from here to
# the floor even at full speed: a block there within 8 s was dropped.
check "the space bar drops the block to the floor (rows 13 and 14)" within 8 shows tile_shown "$moved_to" 14
check "the next block starts at the top of the same columns" soon shows block_at_top_in_column "$moved_to"
press p
check "p pauses: the message shows" soon shows pause_shown
check "the pause hides the well" test "$(leftmost_tile 13 14)" -eq 99
press a
check "a key resumes the game" soon shows tile_shown "$moved_to" 14
press Escape
check "Escape returns to the menu" soon shows menu_shown
check "Escape in a game does not end the program" kill -0 "$game_pid"

# --- 2: options: toggle the music and leave ----------------------------------------------

before=$(cat "$work/game/opt.dat" 2>/dev/null || echo none)
click_at 400 176
click_at 355 156
click_at 400 386
check "leaving the options saves the toggled music flag" soon options_read "0 1 0 0 "
check "opt.dat changed (was: $before)" test "$(cat "$work/game/opt.dat")" != "$before"
check "the options page returns to the main menu" soon shows menu_shown

# --- 3: the tutorial: its header, and the first block moved by the script ----------------

click_at 400 116
check "the tutorial shows its header" soon shows tutorial_header_shown
check "the tutorial's first block starts in column 9" test "$(leftmost_tile 0 1 2)" -eq 9
# The script moves the block three columns left at frames 150 to 162 (2.4 s) and back at
# frames 270 to 282 (4.5 s): the well is watched until both are seen, for 60 s at most, as a
# loaded machine runs the game several times slower than its schedule.
columns_seen=
moved_and_back_seen() { [[ "$columns_seen " == *" 6 "* && "$columns_seen" =~ 6.*9 ]]; }
note_column() { columns_seen+=" $(leftmost_tile 0 1 2 3 4 5)"; moved_and_back_seen; }
within 60 shows note_column || true
check "the script moves the block to column 6 and back (seen:$columns_seen)" moved_and_back_seen
press Escape
check "Escape leaves the tutorial for the menu" soon shows menu_shown

# --- 4: quit with "exit" ------------------------------------------------------------------

click_at 400 356
check "\"exit\" ends the program with exit code 0" exits_with 0
# The log is complete once the program has ended.
check "log.txt holds exactly the 4 + 9 + 2 + 6 lines of a normal start" test "$(lines "$work/game/log.txt")" -eq 21

# --- 5: a game played to its end, a name entered, the table saved and shown --------------

start_game "$(losing_table)"
click_at 400 58
check "blocks piled to the top end the game with the name entry" play_until_name_entry
xdotool type --delay 80 tester
sleep 0.5
press Return
check "the name is saved in dex.dll" soon grep -q 'tester' "$work/game/dex.dll"
check "the high-score page shows the new name in the first row" soon shows first_high_score_is_tester
check "the old entries follow it" test "$(bright_in_row 110 190 240)" -eq 0
press space
check "a key leaves the high-score page for the menu" soon shows menu_shown

# --- 6: full screen on and off: the window re-created, every picture loaded again --------

click_at 400 176
click_at 430 88
click_at 400 386
check "the full-screen flag is saved" soon full_screen_saved
find_window_again
# Escape is held until the game ends: the main page reads it from SDL's keyboard state, and a
# short press during the window's re-making would come and go between two of its frames.
check "Escape on the main page ends the program with exit code 0" holding_exits_with Escape 0
check "the full-screen switch reloaded the nine pictures" test "$(texture_lines "$work/game/log.txt")" -eq 18

# --- 7: the keyboard alone: from here on no step moves the pointer --------------------------

# Keys as xdotool types them, a press and its release; the menus take one event a frame.
keys() { for key in "$@"; do xdotool key "$key"; sleep 0.1; done; sleep 0.3; }
# Only the item at row y of the main page (items at y = 40, 100, ... 340) is in the hover colour.
only_main_item_yellow() {
    local row
    for row in 58 118 178 238 298 358; do
        if ((row == $1)); then (($(yellow_in_row "$row" 300 500) > 10)) || return 1
        else (($(yellow_in_row "$row" 300 500) == 0)) || return 1; fi
    done
}
# The focus on the options page: on the music value (y = 140; "music: " starts at x = 220) or
# on "back" (y = 370), in the options' hover yellow, and not on the other.
music_value_focused() { (($(yellow_in_row 158 300 420) > 10 && $(yellow_in_row 388 360 440) == 0)); }
back_focused() { (($(yellow_in_row 388 360 440) > 10 && $(yellow_in_row 158 300 420) == 0)); }
start_game
keys Down
check "keyboard: Down shows the focus on \"new game\" in the hover colour" soon shows only_main_item_yellow 58
keys Return
check "keyboard: Return on \"new game\" starts a game" soon shows play_shown
press Escape
check "keyboard: Escape returns to the menu" soon shows menu_shown
check "keyboard: the menu comes back without a focus" test "$(yellow_in_row 58 300 500)" -eq 0
keys Down Down Down
check "keyboard: three Downs focus \"options\"" soon shows only_main_item_yellow 178
keys Return Down Down Down
check "keyboard: three Downs on the options page (\"controls\" at its top first) focus the music value, not \"back\"" soon shows music_value_focused
keys Return Down Down Down Down
check "keyboard: after Return on the value, four Downs (the language row among them) move the focus on to \"back\"" soon shows back_focused
keys Return
check "keyboard: \"back\" saves the toggled music flag" soon options_read "0 1 0 0 "
check "keyboard: \"back\" returns to the main page" soon shows menu_shown
check "keyboard: the main page shows no focus after the options" test "$(yellow_in_row 58 300 500)" -eq 0
keys Down Down Down Down
check "keyboard: four Downs focus \"high score\"" soon shows only_main_item_yellow 238
keys Return
check "keyboard: Return opens the high-score page" soon shows high_scores_shown
sleep 1  # frames pass in which the page would leave if it took the Return that opened it
check "keyboard: the high-score page stays open" shows high_scores_shown
press space
check "keyboard: a key leaves the high-score page" soon shows menu_shown
keys Down Down Return
check "keyboard: Return on \"tutorial\" starts the tutorial" soon shows tutorial_header_shown
press Escape
check "keyboard: Escape leaves the tutorial" soon shows menu_shown
keys Up Up
check "keyboard: Up twice wraps the focus round to \"exit\"" soon shows only_main_item_yellow 358
keys Return
check "keyboard: Return on \"exit\" ends the program with exit code 0" exits_with 0

finish_checks
