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
play_shown() { (($(bright_in_row 95 690 775) > 30)); }          # "score" at y = 80, x = 732
pause_shown() { (($(bright_in_row 28 150 650) > 150)); }        # the pause message at y = 10
tutorial_header_shown() { (($(bright_in_row 557 250 550 50) > 60)); }  # at 70 % white
# Pixels of the last screenshot's row y, from x0 to x1, in the menus' yellow hover colour.
yellow_in_row() {
    convert "$shot" -crop "$(($3 - $2 + 1))x1+$2+$1" +repage -fx '(r > 0.7 && g > 0.7 && b < 0.4) ? 1 : 0' \
        -format '%[fx:int(mean*w+0.5)]' info:
}
# The log's lines; the line naming a gamepad, when one is plugged in, is not one of the start's.
lines() { grep -vc '^Joystick ' "$1"; }
texture_lines() { grep -c '^Texture ' "$1"; }

# --- 1: start, a game at the keyboard, pause, Escape back to the menu --------------------

start_game
take_shot
check "the game starts in the menu" menu_shown

click_at 400 58
take_shot
check "\"new game\" shows the play screen" play_shown
check "the first block stands in columns 9 and 10 of the top rows" test "$(leftmost_tile 0 1 2)" -eq 9
press Left 0.2
take_shot
moved_to=$(leftmost_tile 0 1 2)
check "holding the left arrow moves the block left (column $moved_to)" test "$moved_to" -lt 9
sleep 1.1   # the block leaves row 0, where the space bar does nothing
press space
sleep 0.5
take_shot
check "the space bar drops the block to the floor (rows 13 and 14)" tile_shown "$moved_to" 14
check "the next block starts at the top of the same columns" test "$(leftmost_tile 0 1 2)" -eq "$moved_to"
press p
take_shot
check "p pauses: the message shows" pause_shown
check "the pause hides the well" test "$(leftmost_tile 13 14)" -eq 99
press a
take_shot
check "a key resumes the game" tile_shown "$moved_to" 14
press Escape
take_shot
check "Escape returns to the menu" menu_shown
check "Escape in a game does not end the program" kill -0 "$game_pid"

# --- 2: options: toggle the music and leave ----------------------------------------------

before=$(cat "$work/game/opt.dat" 2>/dev/null || echo none)
click_at 400 176
click_at 355 156
click_at 400 386
check "leaving the options saves the toggled music flag" test "$(tr '\n' ' ' < "$work/game/opt.dat")" = "0 1 0 0 "
check "opt.dat changed (was: $before)" test "$(cat "$work/game/opt.dat")" != "$before"
take_shot
check "the options page returns to the main menu" menu_shown

# --- 3: the tutorial: its header, and the first block moved by the script ----------------

click_at 400 116
take_shot
check "the tutorial shows its header" tutorial_header_shown
check "the tutorial's first block starts in column 9" test "$(leftmost_tile 0 1 2)" -eq 9
# The script moves the block three columns left at frames 150 to 162 (2.4 s) and back at
# frames 270 to 282 (4.5 s): watch the well until both are seen, for 20 s at most (a screenshot
# takes longer on a loaded machine, and a loaded machine runs the game slower than its schedule,
# so the watch is timed, not counted, and generous).
moved_and_back() { [[ " $1 " == *" 6 "* && "$1" =~ 6.*9 ]]; }
columns_seen=
watch_end=$((SECONDS + 20))
while ((SECONDS < watch_end)) && ! moved_and_back "$columns_seen"; do
    take_shot
    columns_seen+=" $(leftmost_tile 0 1 2 3 4 5)"
    sleep 0.1
done
check "the script moves the block to column 6 and back (seen:$columns_seen)" moved_and_back "$columns_seen"
press Escape
take_shot
check "Escape leaves the tutorial for the menu" menu_shown

# --- 4: quit with "exit" ------------------------------------------------------------------

click_at 400 356
check "\"exit\" ends the program with exit code 0" test "$(wait_for_exit)" -eq 0
# The log is complete once the program has ended.
check "log.txt holds exactly the 4 + 9 + 2 + 6 lines of a normal start" test "$(lines "$work/game/log.txt")" -eq 21

# --- 5: a game played to its end, a name entered, the table saved and shown --------------

start_game "$(losing_table)"
click_at 400 58
check "blocks piled to the top end the game with the name entry" play_until_name_entry
xdotool type --delay 80 tester
sleep 0.5
press Return
sleep 0.3
check "the name is saved in dex.dll" grep -q 'tester' "$work/game/dex.dll"
take_shot
check "the high-score page shows the new name in the first row" first_high_score_is_tester
check "the old entries follow it" test "$(bright_in_row 110 190 240)" -eq 0
press space
take_shot
check "a key leaves the high-score page for the menu" menu_shown

# --- 6: full screen on and off: the window re-created, every picture loaded again --------

click_at 400 176
click_at 430 88
click_at 400 386
sleep 1
check "the full-screen flag is saved" test "$(head -1 "$work/game/opt.dat")" = 1
find_window_again
press Escape
check "Escape on the main page ends the program with exit code 0" test "$(wait_for_exit)" -eq 0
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
start_game
keys Down
take_shot
check "keyboard: Down shows the focus on \"new game\" in the hover colour" only_main_item_yellow 58
keys Return
take_shot
check "keyboard: Return on \"new game\" starts a game" play_shown
press Escape
take_shot
check "keyboard: Escape returns to the menu" menu_shown
check "keyboard: the menu comes back without a focus" test "$(yellow_in_row 58 300 500)" -eq 0
keys Down Down Down
take_shot
check "keyboard: three Downs focus \"options\"" only_main_item_yellow 178
keys Return Down Down
take_shot
# "music: " starts at x = 220; its value and "back" (y = 370) in the options' hover yellow.
check "keyboard: two Downs on the options page focus the music value" test "$(yellow_in_row 158 300 420)" -gt 10
check "keyboard: \"back\" is not highlighted with it" test "$(yellow_in_row 388 360 440)" -eq 0
keys Return Down Down Down
take_shot
check "keyboard: after Return on the value, three Downs move the focus on to \"back\"" \
    test "$(yellow_in_row 388 360 440)" -gt 10 -a "$(yellow_in_row 158 300 420)" -eq 0
keys Return
check "keyboard: \"back\" saves the toggled music flag" test "$(tr '\n' ' ' < "$work/game/opt.dat")" = "0 1 0 0 "
take_shot
check "keyboard: \"back\" returns to the main page" menu_shown
check "keyboard: the main page shows no focus after the options" test "$(yellow_in_row 58 300 500)" -eq 0
keys Down Down Down Down
take_shot
check "keyboard: four Downs focus \"high score\"" only_main_item_yellow 238
keys Return
take_shot
check "keyboard: Return opens the high-score page, which stays open" test "$(bright_in_row 80 170 240)" -gt 10
press space
take_shot
check "keyboard: a key leaves the high-score page" menu_shown
keys Down Down Return
take_shot
check "keyboard: Return on \"tutorial\" starts the tutorial" tutorial_header_shown
press Escape
keys Up Up
take_shot
check "keyboard: Up twice wraps the focus round to \"exit\"" only_main_item_yellow 358
keys Return
check "keyboard: Return on \"exit\" ends the program with exit code 0" test "$(wait_for_exit)" -eq 0

finish_checks
