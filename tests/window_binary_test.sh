#!/usr/bin/env bash
# The game's window as a player sizes it, on X servers of this test's own (windows under a window manager):
# the picture scaled whole between black bars at 800 x 600, 1000 x 700 and 1600 x 1200 and in
# full screen on a 1920 x 1080 and a 1024 x 768 screen, every menu item under the pointer and
# clicked at each size, the pointer's place kept at start-up and after a full-screen switch, focus lost and
# regained in full screen, the window's class and icon. Runs on whichever SDL 1.2 the library
# path gives. Arguments: the game directory, the build directory.
set -euo pipefail

game_dir=$1
source "$(dirname "${BASH_SOURCE[0]}")/support/game_driver.sh"
prepare_game_test "$game_dir"
work=$(mktemp -d /tmp/kolvane-window-XXXXXX)
server_pids=()
cleanup() {
    stop_game
    local pid
    for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [[ -n "${KOLVANE_SHOTS:-}" ]]; then cp "$work"/*.ppm "$KOLVANE_SHOTS/" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
printf 'RandomPlacement\nUsePPosition "on"\n' > "$work/twmrc"

# --- X servers and the game ----------------------------------------------------------------

# The servers take the first free display numbers, or those of KOLVANE_TEST_DISPLAYS in turn
# ("31 32 33") on a machine shared with other runs.
read -ra display_numbers <<<"${KOLVANE_TEST_DISPLAYS:-}"
start_screen() {  # start_screen WxH [twm]: a new X server of that size; DISPLAY names it
    rm -f "$work/display"
    if ((${#display_numbers[@]} > 0)); then
        Xvfb ":${display_numbers[0]}" -screen 0 "${1}x24" -noreset >/dev/null 2>&1 &
        echo "${display_numbers[0]}" > "$work/display"
        display_numbers=("${display_numbers[@]:1}")
    else
        Xvfb -displayfd 3 -screen 0 "${1}x24" -noreset 3>"$work/display" >/dev/null 2>&1 &
    fi
    server_pids+=($!)
    soon test -s "$work/display" || { echo "no X server of size $1" >&2; exit 1; }
    export DISPLAY=":$(head -1 "$work/display")"
    soon xdpyinfo >/dev/null 2>&1 || { echo "the X server $DISPLAY never answered" >&2; exit 1; }
    screen_size=$1
    if [[ "${2:-}" == twm ]]; then
        twm -f "$work/twmrc" >/dev/null 2>&1 &
        server_pids+=($!)
        sleep 0.5
    fi
}
start_game() {  # start_game OPT_DAT [WINDOW_DAT]: a fresh copy of the game, started centred
    rm -rf "$work/game"
    cp -r "$game_dir" "$work/game"
    printf '%s\n' $1 > "$work/game/opt.dat"
    full_screen=${1%% *}
    if [[ -n "${2:-}" ]]; then printf '%s\n' "$2" > "$work/game/window.dat"; fi
    SDL_VIDEO_CENTERED=1 "$work/game/kolvane" &
    game_pid=$!
    find_game_window
    find_picture
}
quit_game() {  # "exit" clicked; the game ends with 0
    click_item 340
    check "\"exit\" ends the game with 0 ($label)" exits_with 0
}

# --- where the picture is --------------------------------------------------------------------

# The window's place and size on screen, and the picture's place in it: the largest 4:3 box
# that fits, centred, as the game computes it.
find_picture() {
    window=$(xdotool search --name '^Kolvane$' | head -1)
    if ((full_screen)); then
        # The whole screen; a window manager without a full-screen state of its own (twm) may
        # leave its border around the window: the picture is found where it is drawn.
        width=${screen_size%x*} height=${screen_size#*x}
        fit_view
        soon picture_drawn || true
        left=$(($(cut -d+ -f2 <<<"$drawn") - view_x)) top=$(($(cut -d+ -f3 <<<"$drawn") - view_y))
        drawn_size=${drawn%%+*}
    else
        local info
        info=$(xwininfo -id "$window")
        left=$(sed -nE 's/^ *Absolute upper-left X: +(-?[0-9]+)$/\1/p' <<<"$info")
        top=$(sed -nE 's/^ *Absolute upper-left Y: +(-?[0-9]+)$/\1/p' <<<"$info")
        width=$(sed -nE 's/^ *Width: +([0-9]+)$/\1/p' <<<"$info")
        height=$(sed -nE 's/^ *Height: +([0-9]+)$/\1/p' <<<"$info")
        fit_view
    fi
}
picture_drawn() {  # sets drawn to the box of the screen's pixels that are not black
    import -window root "$work/screen.ppm"
    drawn=$(convert "$work/screen.ppm" -threshold 0 -bordercolor black -border 1 -format '%@' info: 2>/dev/null)
    [[ "$drawn" != 0x0* ]] || return 1
    local x y  # the border's pixel taken off again
    IFS=+ read -r _ x y <<<"$drawn"
    drawn="${drawn%%+*}+$((x - 1))+$((y - 1))"
}
fit_view() {
    if ((width * 600 > height * 800)); then
        view_w=$(((height * 800 + 300) / 600)) view_h=$height
    else
        view_w=$width view_h=$(((width * 600 + 400) / 800))
    fi
    view_x=$(((width - view_w) / 2)) view_y=$(((height - view_h) / 2))
}
# A place in the picture's own pixels, on the screen (the middle of the pixel it lands in).
screen_x() { echo $((left + view_x + (2 * $1 + 1) * view_w / 1600)); }
screen_y() { echo $((top + view_y + (2 * $1 + 1) * view_h / 1200)); }
point_at() { xdotool mousemove "$(screen_x "$1")" "$(screen_y "$2")"; sleep 0.3; }
click_item() {  # click_item Y: the main page's item whose text starts at row Y, from one pixel beside
    xdotool mousemove "$(screen_x 400)" "$(($(screen_y "$1") + 19))"
    point_at 400 $(($1 + 18))
    xdotool click 1
    sleep 0.5
}
shoot() { import -window root -crop "${width}x${height}+${left}+${top}" +repage "$work/$1.ppm"; }
# The picture part of a screenshot brought back to 800 x 600.
picture_of() {
    convert "$work/$1.ppm" -crop "${view_w}x${view_h}+${view_x}+${view_y}" +repage -resize '800x600!' "$work/$1-picture.ppm"
}
# The brightest channel's mean over a box of a screenshot, 0 to 100.
box_mean() { convert "$work/$1.ppm" -crop "$2" +repage -format '%[fx:int(100*maxima.intensity+0.5)]' info:; }
bars_black() {  # every bar beside the picture holds black pixels only
    local bars=()
    ((view_x > 0)) && bars+=("${view_x}x${height}+0+0" "$((width - view_x - view_w))x${height}+$((view_x + view_w))+0")
    ((view_y > 0)) && bars+=("${width}x${view_y}+0+0" "${width}x$((height - view_y - view_h))+0+$((view_y + view_h))")
    local bar
    for bar in "${bars[@]}"; do (($(box_mean "$1" "$bar") == 0)) || return 1; done
}
# The root-mean-square difference of two pictures, in thousandths of the colour range.
difference() {
    { compare -metric RMSE "$work/$1-picture.ppm" "$work/$2-picture.ppm" null: 2>&1 || true; } |
        sed -nE 's/.*\((0?\.?[0-9.e-]+)\).*/\1/p' | awk '{ print int($1 * 1000) }'
}
# Pixels of the picture's row Y (picture pixels), x 300 to 499, in the hover yellow or bright.
picture_row() {  # picture_row NAME Y TEST
    convert "$work/$1-picture.ppm" -crop "200x1+300+$2" +repage -fx "$3" -format '%[fx:int(mean*w+0.5)]' info:
}
yellow_row() { picture_row "$1" "$2" 'r > 0.7 && g > 0.7 && b < 0.4'; }
only_item_yellow() {  # only_item_yellow NAME Y: of the main page's items, only the one at row Y
    local row
    for row in 40 100 160 220 280 340; do
        if ((row == $2)); then (($(yellow_row "$1" $((row + 18))) > 10)) || return 1
        else (($(yellow_row "$1" $((row + 18))) == 0)) || return 1; fi
    done
}
# Bright pixels of the picture's row Y, from x X0 over N pixels, above the grey level (percent).
bright_count() {  # bright_count NAME Y X0 N LEVEL
    convert "$work/$1-picture.ppm" -crop "${4}x1+$3+$2" +repage -colorspace gray -threshold "$5%" \
        -format '%[fx:int(mean*w+0.5)]' info:
}
# "back" at row 370 of the options, where the main page has nothing; "new game" gone.
hover_shows() { shoot hover && picture_of hover && only_item_yellow hover "$1"; }  # on a fresh screenshot
options_page_shown() { (($(bright_count "$1" 388 350 100 50) > 15 && $(bright_count "$1" 58 320 160 70) < 10)); }
# The main page's item under the pointer, by the row its text starts at; empty between items.
item_under_pointer() {
    local y
    y=$(xdotool getmouselocation --shell | sed -nE 's/^Y=([0-9]+)$/\1/p')
    y=$(((y - top - view_y) * 600 / view_h))
    local row
    for row in 40 100 160 220 280 340; do
        if ((y >= row + 4 && y < row + 32)); then echo "$row"; fi
    done
}

# --- 1: the picture at each size, every item under the pointer and clicked -------------------

look_again() { shoot "$1" && picture_of "$1"; }
# A reading of the driver's on a fresh screenshot's picture, brought back to 800 x 600.
picture_shows() {  # picture_shows NAME TEST
    look_again "$1" && shot=$work/$1-picture.ppm && "$2"
}
# "new game" at row 40, white or in the hover yellow: its brightest channel.
new_game_item_shown() { (($(picture_row "$1" 58 'max(r, max(g, b)) > 0.7') > 50)); }
back_on_main_page() {  # back_on_main_page TEST: the page TEST reads has gone, the main page shows
    look_again menu && shot=$work/menu-picture.ppm && ! "$1" && new_game_item_shown menu
}
opens_from_menu() {  # opens_from_menu ROW NAME TEXT TEST KEY: a click on the item shows its page; KEY leaves it
    click_item "$1"
    check "a click on \"$3\" opens its page ($label)" soon picture_shows "$2" "$4"
    press "$5"
    check "$5 leaves the page of \"$3\" for the main page ($label)" soon back_on_main_page "$4"
}

# The same picture at every size, the pointer resting on the same place of it.
look_at_size() {  # look_at_size LABEL OPT_DAT [WINDOW_DAT]
    label=$1
    start_game "$2" "${3:-}"
    point_at 700 560
    sleep 0.5
    shoot "$label"
    picture_of "$label"
    check "the window is ${width} x ${height} ($label)" test -n "$width"
    if ((full_screen)); then
        check "the picture fills the screen's height or width, 4:3 kept (${drawn_size}, $label)" \
            test "$drawn_size" = "${view_w}x${view_h}"
        check "the picture is centred, a window manager's border aside (at $left, $top, $label)" \
            test "${left#-}" -le 2 -a "${top#-}" -le 2
    fi
    check "the bars beside the picture are black ($label)" bars_black "$label"
    if [[ -n "${reference:-}" ]]; then
        local off
        off=$(difference "$label" "$reference")
        check "the picture is the 800 x 600 one, scaled whole (difference $off/1000, $label)" test "$off" -lt 40
    else
        reference=$label
    fi
    local row
    for row in 40 100 160 220 280 340; do
        point_at 400 $((row + 18))
        check "the item at row $row alone is yellow under the pointer ($label)" soon hover_shows "$row"
    done
    click_item 160
    shoot options
    picture_of options
    check "a click on \"options\" opens the options ($label)" options_page_shown options
    press Escape
    opens_from_menu 40 game "new game" new_game_shown Escape
    opens_from_menu 100 tutorial tutorial tutorial_header_shown Escape
    opens_from_menu 220 highscore "high score" high_scores_shown a
    opens_from_menu 280 credits credits credits_shown a
    quit_game
}

# --- 2: the pointer's place kept when a window is made, focus lost in full screen ------------

# The pause message at row 10 of the play screen, over x 150 to 649.
pause_shown() {
    (($(convert "$work/$1-picture.ppm" -crop 500x1+150+28 +repage -colorspace gray -threshold 70% \
        -format '%[fx:int(mean*w+0.5)]' info:) > 150))
}

pointer_kept_and_focus_lost() {
    label="the pointer resting"
    start_game "0 0 0 0"  # the centred window's place, to rest the pointer on "options" before it opens
    check "the window's class is kolvane" \
        test "$(xprop -id "$window" WM_CLASS)" = 'WM_CLASS(STRING) = "kolvane", "kolvane"'
    check "the window has the game's icon" \
        grep -qE 'bitmap id # to use for icon|Icon \(64 x 64\)' <(xprop -id "$window" WM_HINTS _NET_WM_ICON)
    local options_x options_y
    options_x=$(screen_x 400) options_y=$(screen_y 178)
    press Escape
    check "Escape on the main page ends the game with 0" exits_with 0

    xdotool mousemove "$options_x" "$options_y"
    start_game "0 0 0 0"
    sleep 0.5
    look_again start
    check "the pointer resting on \"options\" at start highlights it" only_item_yellow start 160
    xdotool click 1
    sleep 0.5
    look_again start_click
    check "a click without moving opens the options" options_page_shown start_click

    # Full screen switched on, and the pointer left where "options" lies in full screen.
    xdotool mousemove "$(screen_x 430)" "$(($(screen_y 88) + 1))"
    point_at 430 88
    xdotool click 1
    sleep 0.3
    full_screen=1
    width=${screen_size%x*} height=${screen_size#*x} left=0 top=0
    fit_view
    xdotool mousemove "$(screen_x 400)" "$(screen_y 178)"
    press Escape
    sleep 1.5
    find_window_again
    find_picture
    # The library may move the pointer as it makes the full-screen window (SDL 1.2 itself puts it
    # in the screen's middle): the item under it, wherever it is, shows and takes the click.
    look_again switched
    local item
    item=$(item_under_pointer)
    check "after the switch to full screen the pointer rests on an item (${item:-none})" test -n "$item"
    check "after the switch to full screen the item under the pointer is highlighted" only_item_yellow switched "${item:-0}"
    if [[ "$item" == 160 ]]; then
        xdotool click 1
        sleep 0.5
        look_again switched_click
        check "and a click without moving opens the options" options_page_shown switched_click
        press Escape
    fi

    # A game in full screen, another window given the focus, and the focus back.
    click_item 40
    xmessage -geometry 300x80+20+20 "another window" &
    local other=$!
    sleep 1
    # The pointer goes to the other window, and the focus is given to it.
    local other_window
    other_window=$(xdotool search --sync --classname '^xmessage$' | tail -1)
    xdotool mousemove 100 60 windowraise "$other_window" windowfocus "$other_window"
    sleep 1
    look_again unfocused
    check "focus lost in full screen: the game stays on screen" grep -q 'IsViewable' <(xwininfo -id "$window")
    if [[ "$(xdotool getwindowfocus)" == "$other_window" ]]; then
        check "focus lost in full screen: the game is paused" pause_shown unfocused
        kill "$other"
        wait "$other" 2>/dev/null || true
        xdotool mousemove "$(screen_x 700)" "$(screen_y 560)"
        find_window_again
        sleep 1.5
        look_again refocused
        check "focus back in full screen: the game shows, still paused" pause_shown refocused
    else
        # SDL2 keeps a full-screen window's focus under a window manager that has no full-screen
        # state of its own; there is no focus loss to see then.
        echo "SKIPPED: focus lost in full screen: the library kept the focus"
        kill "$other"
        wait "$other" 2>/dev/null || true
    fi
    press a  # the pause ends with a key released, then one pressed
    press a
    press Escape
    quit_game
}

# --- 3: a window the window manager resizes ---------------------------------------------------

resized_by_the_window_manager() {
    label="resized from 800 x 600 to 1200 x 700"
    start_game "0 0 0 0"
    xdotool windowsize "$window" 1200 700
    sleep 1.5
    find_picture
    point_at 700 560
    sleep 0.5
    shoot resized
    picture_of resized
    check "the window is 1200 x 700 ($label)" test "${width}x${height}" = 1200x700
    check "the bars beside the picture are black ($label)" bars_black resized
    local off
    off=$(difference resized "$reference")
    check "the picture is the 800 x 600 one, scaled whole (difference $off/1000, $label)" test "$off" -lt 40
    point_at 400 178
    check "the item under the pointer is yellow ($label)" soon hover_shows 160
    check "the size is kept in window.dat ($label)" soon grep -qx '1200 700' "$work/game/window.dat"
    quit_game
}

# Windows under a window manager; full screen on bare servers, since twm has no full-screen
# state of its own and leaves its border around a full-screen window of SDL2.
start_screen 2048x1536 twm
look_at_size "800 x 600 window" "0 0 0 0"
look_at_size "1000 x 700 window" "0 0 0 0" "1000 700"
look_at_size "1600 x 1200 window" "0 0 0 0" "1600 1200"
resized_by_the_window_manager
start_screen 1920x1080
look_at_size "full screen on 1920 x 1080" "1 0 0 0"
pointer_kept_and_focus_lost
start_screen 1024x768
look_at_size "full screen on 1024 x 768" "1 0 0 0"

finish_checks
