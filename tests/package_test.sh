#!/usr/bin/env bash
# The Debian packages as a distribution and a player get them: built twice by scripts/package
# with another path, clock, umask, locale, time zone and home, and compared byte for byte;
# checked by lintian at its pedantic level, desktop-file-validate, appstreamcli and man; the
# binary package unpacked into a scratch root (never installed), and the unpacked game run
# under the test's X server as an unprivileged user with a fresh home and as root: its per-user
# files land in the XDG folders, options and high scores survive a restart, and the unpacked
# tree stays byte for byte as it was.
# Arguments: the game directory, the build directory.
set -euo pipefail

binary_dir=$2
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[[ -n "${DISPLAY:-}" ]] || { echo "no X display: run under xvfb-run" >&2; exit 1; }

work=$(mktemp -d /tmp/kolvane-package-XXXXXX)
chmod 755 "$work"  # the unprivileged player reaches the unpacked tree and its home through it
source "$source_dir/tests/support/game_driver.sh"
trap 'stop_game; rm -rf "$work"' EXIT

# --- the packages, built twice --------------------------------------------------------------

build_package() {  # build_package OUT_DIR [COMMAND PREFIX...]: scripts/package into OUT_DIR
    local out=$1
    shift
    mkdir -p "$out"
    "$@" "$source_dir/scripts/package" "$out" > "$out.log" 2>&1 ||
        { cat "$out.log"; echo "scripts/package failed in $out" >&2; exit 1; }
}
# The usual build: umask 022, the C locale, UTC.
usual() { (umask 022 && exec env -u LANGUAGE LC_ALL=C.UTF-8 TZ=UTC "$@"); }
# Everything a build must not depend on changed: the clock 400 days on, umask 002, a French
# locale, a time zone 14 hours east, a home of its own; build_package adds another path.
# Files keep their real dates (NO_FAKE_STAT: a copy made by a faked tar would otherwise lie in
# the future), and cmake and ninja the real clock, as they compare the dates they write with the
# files' own.
varied() {
    mkdir -p "$work/build-home"
    (umask 002 && cd / && exec env -u LC_ALL LANG=fr_CH.UTF-8 LANGUAGE=fr_CH:fr TZ=XYZ-14 \
        HOME="$work/build-home" NO_FAKE_STAT=1 FAKETIME_SKIP_CMDS=cmake,/usr/bin/cmake,ninja \
        faketime -f +400d "$@")
}
# What diffoscope shows of two files that differ, installing it (without the tools it merely
# recommends) when it is missing and the test runs as root.
show_difference() {
    if ! command -v diffoscope >/dev/null 2>&1 && [[ $(id -u) -eq 0 ]]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends diffoscope-minimal \
            >/dev/null 2>&1 || true
    fi
    if command -v diffoscope >/dev/null 2>&1; then
        diffoscope --text - "$1" "$2" | head -n 300 || true
    else
        cmp "$1" "$2" || true
    fi
}

package_dir=$binary_dir/package
build_package "$package_dir" usual
build_package "$binary_dir/package-again/built-elsewhere" varied
source "$binary_dir/packaging/release"
arch=$(dpkg --print-architecture)
deb=$package_dir/kolvane_${version}_$arch.deb
for name in "kolvane_${version}_$arch.deb" "kolvane-dbgsym_${version}_$arch.deb" \
    "kolvane-server_${version}_$arch.deb" "kolvane-server-dbgsym_${version}_$arch.deb"; do
    first=$package_dir/$name
    again=$binary_dir/package-again/built-elsewhere/$name
    if [[ -f "$first" ]] && cmp -s "$first" "$again"; then
        echo "ok: $name is byte for byte the same from both builds"
    else
        fail "$name differs between the two builds (or is missing)"
        show_difference "$first" "$again"
    fi
done
check "the source package is there" test -f "$package_dir/kolvane_$version.dsc" -a -f "$package_dir/kolvane_$version.tar.xz"

changelog=$source_dir/debian/changelog
check "the Debian changelog's version is the project's" test "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version"
check "the Debian changelog's date is the project's release date" \
    test "$(date -u -d "@$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" +%F)" = "$date"

changes=$package_dir/kolvane_${version}_$arch.changes
echo "lintian --display-info --pedantic on $(basename "$changes"):"
lintian_status=0
lintian --display-info --pedantic --fail-on error,warning,info,pedantic "$changes" > "$work/lintian.txt" 2>&1 ||
    lintian_status=$?
cat "$work/lintian.txt"
check "lintian reports no tag at any level up to pedantic" \
    test "$lintian_status" -eq 0 -a "$(grep -c '^[EWIPX]: ' "$work/lintian.txt")" -eq 0

# The server's package: its executable, manual page and unprivileged unit, and nothing of the game.
server_root=$work/server-root
dpkg-deb -x "$package_dir/kolvane-server_${version}_$arch.deb" "$server_root"
check "the server's --version names the version" \
    test "$("$server_root/usr/sbin/kolvane-server" --version | head -1)" = "kolvane-server $version"
MANWIDTH=80 man -l -P cat "$server_root/usr/share/man/man8/kolvane-server.8.gz" > "$work/server-man.txt" 2>/dev/null || true
check "the server's manual page renders in section 8" grep -q '^KOLVANE-SERVER(8)' "$work/server-man.txt"
unit=$server_root/lib/systemd/system/kolvane-server.service
for setting in DynamicUser=yes ProtectSystem=strict NoNewPrivileges=yes StateDirectory=kolvane-server; do
    check "the server's unit sets $setting" grep -qx "$setting" "$unit"
done
check "the server's package holds none of the game" test ! -e "$server_root/usr/games"

root=$work/root
dpkg-deb -x "$deb" "$root"
check "the game's package holds none of the server" test ! -e "$root/usr/sbin"
desktop_entry=$(echo "$root"/usr/share/applications/*.desktop)
metainfo=$(echo "$root"/usr/share/metainfo/*.metainfo.xml)
check "the desktop entry validates" desktop-file-validate "$desktop_entry"
appstreamcli validate --pedantic --no-net "$metainfo" > "$work/appstream.txt" 2>&1 ||
    fail "appstreamcli refuses the metainfo"
cat "$work/appstream.txt"
check "the metainfo validates with no note at the pedantic level" test "$(grep -c '^[EWIP]: ' "$work/appstream.txt")" -eq 0
check "the metainfo names the desktop entry" \
    grep -q "<launchable type=\"desktop-id\">$(basename "$desktop_entry")</launchable>" "$metainfo"
check "the metainfo's release is this version" grep -q "<release version=\"$version\" date=\"$date\"" "$metainfo"
check "the metainfo's licence is the GPL 3 or later" grep -q '<project_license>GPL-3.0-or-later<' "$metainfo"
exec_path=$(sed -n 's/^Exec=//p' "$desktop_entry")
check "the desktop entry starts $exec_path, which is in the package" test -x "$root$exec_path"
check "the desktop entry's icon is the game's" grep -qx 'Icon=kolvane' "$desktop_entry"
check "the desktop entry names the window's class" grep -qx 'StartupWMClass=kolvane' "$desktop_entry"
MANWIDTH=80 man -l -P cat "$root/usr/share/man/man6/kolvane.6.gz" > "$work/man.txt" 2>/dev/null || true
check "the manual page renders in section 6" grep -q '^KOLVANE(6)' "$work/man.txt"
check "the manual page names the version" grep -q "Kolvane $version" "$work/man.txt"
for section in "MENUS" "GAMEPAD" "FILES" "ENVIRONMENT" "EXIT STATUS" "SEE ALSO"; do
    check "the manual page has its $section section" grep -qx "$section" "$work/man.txt"
done
for size in 16 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/kolvane.png
    check "the ${size} px icon is there and square" test "$(identify -format '%w %h' "$icon" 2>/dev/null)" = "$size $size"
done
doc=$root/usr/share/doc/kolvane
check "the copyright file is the machine-readable one, GPL 3 or later" \
    grep -qx 'License: GPL-3+' "$doc/copyright"
check "the changelog is there" bash -c "zcat '$doc/changelog.gz' | grep -q '^kolvane ($version)'"
zcat -f "$doc"/players-guide.md* > "$work/guide.txt" 2>/dev/null || true
for section in "## The game" "## Keys" "## Gamepad" "## Files"; do
    check "the player's guide has its part \"$section\"" grep -qx "$section" "$work/guide.txt"
done
check "/usr/games/kolvane leads to the executable in /usr/lib/games/kolvane/" \
    test "$(readlink -f "$root/usr/games/kolvane")" = "$root/usr/lib/games/kolvane/kolvane"
for name in gfx.def gfx.pak msx.def msx.pak font1.txt bobcat36.txt part1.dat stars.dat; do
    check "$name lies in /usr/share/games/kolvane/ and beside the executable" \
        cmp -s "$root/usr/share/games/kolvane/$name" "$root/usr/lib/games/kolvane/$name"
done
while read -r lang; do
    [[ -n "$lang" ]] || continue
    check "the $lang catalogue is in /usr/share/locale/ and beside the executable" \
        cmp -s "$root/usr/share/locale/$lang/LC_MESSAGES/kolvane.mo" \
        "$root/usr/lib/games/kolvane/locale/$lang/LC_MESSAGES/kolvane.mo"
    check "the $lang glyphs' metrics lie beside the executable" test -s "$root/usr/lib/games/kolvane/bobcat36-$lang.txt"
    check "the desktop entry's comment is in $lang too" grep -q "^Comment\[$lang\]=" \
        "$root/usr/share/applications/com.example.kolvane.desktop"
    check "the metainfo's summary is in $lang too" grep -q "<summary xml:lang=\"$lang\">" \
        "$root/usr/share/metainfo/com.example.kolvane.metainfo.xml"
done < "$source_dir/po/LINGUAS"

game=$root/usr/games/kolvane
env -u DISPLAY "$game" --version > "$work/version.txt" || fail "--version did not exit with status 0"
check "--version prints the version without a display" test "$(head -1 "$work/version.txt")" = "kolvane $version"
check "--version prints the licence" grep -q '^License GPLv3+: GNU GPL version 3 or later' "$work/version.txt"
check "--help prints the usage without a display" bash -c "env -u DISPLAY '$game' --help | grep -q '^Usage: kolvane'"
status=0
env -u DISPLAY "$game" --bogus > "$work/out.txt" 2> "$work/err.txt" || status=$?
check "an unknown option exits with status 2" test "$status" -eq 2
check "an unknown option is named on standard error" \
    test "$(head -1 "$work/err.txt")" = "kolvane: unknown option '--bogus'"
check "the usage follows it there, nothing on standard output" \
    test "$(sed -n 2p "$work/err.txt")" = "Usage: kolvane [--help | --version]" -a ! -s "$work/out.txt"

# Every entry with its type, mode, owner, time and link target, and every file's checksum.
tree_manifest() {
    (cd "$root" && find . -printf '%y %m %u %g %T@ %p -> %l\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
tree_manifest > "$work/tree.before"
tree_unchanged() { tree_manifest | cmp -s - "$work/tree.before"; }

# --- running the unpacked game ------------------------------------------------------------

# The player: nobody, when the test runs as root (with a copy of the X server's key it can
# read); otherwise the user running the test, and then the run as root is skipped.
xauthority=${XAUTHORITY:-}
if [[ $(id -u) -eq 0 ]]; then
    player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    player_name=nobody
    player_owner=nobody:nogroup
    if [[ -f "$xauthority" ]]; then
        cp "$xauthority" "$work/xauthority"
        chown "$player_owner" "$work/xauthority"
        xauthority=$work/xauthority
    fi
else
    player=()
    player_name=$(id -un)
    player_owner=$(id -u):$(id -g)
fi
new_home() {  # a fresh home of the player's, with a working directory in it
    mkdir -p "$work/$1/cwd"
    chown -R "$player_owner" "$work/$1"
    echo "$work/$1"
}

# start_installed HOME [VARIABLE=VALUE...]: the unpacked game in a clean environment, as the player
# (or as root with KOLVANE_AS_ROOT=1), from the home's working directory (or / if it has none).
start_installed() {
    local home=$1
    shift
    local as=("${player[@]}")
    [[ "${KOLVANE_AS_ROOT:-}" == 1 ]] && as=()
    (cd "$home/cwd" 2>/dev/null || cd /; exec "${as[@]}" env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" \
        XAUTHORITY="$xauthority" SDL_AUDIODRIVER=dummy "$@" "$game") &
    game_pid=$!
    find_game_window
}
options_shown() { (($(bright_in_row 90 396 470) > 15)); }            # "false" after "fullscreen: "
options_shown_music_off() { options_shown && (($(bright_in_row 150 330 390) > 8)); }  # the tall letters of "off"
options_shown_music_on() { options_shown && (($(bright_in_row 150 330 390) == 0)); }
open_options() {  # the options page, the pointer moved off its values
    click_at 400 176
    xdotool mousemove --window "$window" 700 500
}
toggle_music() {  # on the options page: music switched, the page shown again, then left
    click_at 355 156
    xdotool mousemove --window "$window" 700 500
    soon shows options_shown_music_off || true
    click_at 400 386
}
quit_from_menu() { press Escape; exits_with 0; }
data_of() { echo "$1/.local/share/kolvane"; }
state_of() { echo "$1/.local/state/kolvane"; }
mode_of() { stat -c %a "$1" 2>/dev/null; }

# 1. A first start: the folders made, the log there, an option changed.
home=$(new_home player)
start_installed "$home"
check "the unpacked game starts in the menu as $player_name runs it" soon shows menu_shown
check "log.txt is in the state folder" test -f "$(state_of "$home")/log.txt"
check "the data and state folders are the player's alone" \
    test "$(mode_of "$(data_of "$home")") $(mode_of "$(state_of "$home")")" = "700 700"
open_options
check "the options page shows music on at first" soon shows options_shown_music_on
toggle_music
check "the options page showed music off after the toggle" options_shown_music_off
check "Escape in the menu ends the game with status 0" quit_from_menu
check "opt.dat in ~/.local/share/kolvane/ holds the music switched off" \
    test "$(tr '\n' ' ' < "$(data_of "$home")/opt.dat")" = "0 1 0 0 "
check "the log holds the 4 + 9 + 2 + 6 lines of a normal start" test "$(wc -l < "$(state_of "$home")/log.txt")" -eq 21

# 2. A restart: the option still off; a game to its end with a name against a table of -1 scores.
losing_table > "$(data_of "$home")/dex.dll"
chown "$player_owner" "$(data_of "$home")/dex.dll"
start_installed "$home"
soon shows menu_shown || true
open_options
check "after a restart the options page still shows music off" soon shows options_shown_music_off
click_at 400 386
click_at 400 58
check "a game played to its end asks for a name" play_until_name_entry
xdotool type --delay 80 tester
sleep 0.5
press Return
sleep 0.3
check "the name is saved in ~/.local/share/kolvane/dex.dll" soon grep -q tester "$(data_of "$home")/dex.dll"
press space
check "the game ends with status 0" quit_from_menu

# 3. Another restart: the name on the high-score page.
start_installed "$home"
soon shows menu_shown || true
click_at 400 236
check "after a restart the high-score page shows the name first" soon shows first_high_score_is_tester
press space
check "the game ends with status 0" quit_from_menu
check "the player's runs leave the unpacked tree unchanged" tree_unchanged

# 4. The XDG variables: absolute ones are used, empty and relative ones ignored.
# Every entry under the home: its working directory, and the two files with their folders.
expected_home_entries() {
    local path
    for path in cwd "$1/opt.dat" "$2/log.txt"; do
        while [[ "$path" != . ]]; do
            echo "./$path"
            path=$(dirname "$path")
        done
    done | LC_ALL=C sort -u
}
xdg_case() {  # xdg_case NAME DATA_VALUE STATE_VALUE EXPECTED_DATA EXPECTED_STATE (relative to the home)
    local home
    home=$(new_home "xdg-$1")
    start_installed "$home" XDG_DATA_HOME="${2//HOME/$home}" XDG_STATE_HOME="${3//HOME/$home}"
    soon shows menu_shown || true
    open_options
    toggle_music
    quit_from_menu || fail "$1: the game did not end with status 0"
    check "$1: opt.dat in HOME/$4" test -f "$home/$4/opt.dat"
    check "$1: log.txt in HOME/$5" test -f "$home/$5/log.txt"
    check "$1: nothing else in the home" test "$(cd "$home" && find . -mindepth 1 | LC_ALL=C sort)" = \
        "$(expected_home_entries "$4" "$5")"
}
xdg_case "set" HOME/data HOME/state data/kolvane state/kolvane
xdg_case "empty" "" "" .local/share/kolvane .local/state/kolvane
xdg_case "relative" rel/data rel .local/share/kolvane .local/state/kolvane
xdg_case "one set, one relative" cwd HOME/s .local/share/kolvane s/kolvane

# 5. A home the player cannot write to: the game plays and saves nothing, silently.
locked=$work/locked-home
mkdir -p "$locked"
chmod 555 "$locked"
start_installed "$locked"
check "with an unwritable home the game starts in the menu" soon shows menu_shown
open_options
toggle_music
check "the toggle still showed" options_shown_music_off
check "with an unwritable home the game still ends with status 0" quit_from_menu
check "nothing was written into the unwritable home" test -z "$(ls -A "$locked")"
check "the runs so far leave the unpacked tree unchanged" tree_unchanged

# 6. Root: its own home, and the tree left as it was although root could write there.
if [[ $(id -u) -eq 0 ]]; then
    home=$work/root-home
    mkdir -p "$home"
    KOLVANE_AS_ROOT=1 start_installed "$home"
    check "as root the game starts in the menu" soon shows menu_shown
    open_options
    toggle_music
    check "as root the game ends with status 0" quit_from_menu
    check "root's options are in its own ~/.local/share/kolvane/" test -f "$(data_of "$home")/opt.dat"
    check "root's log is in its own ~/.local/state/kolvane/" test -f "$(state_of "$home")/log.txt"
    check "root's run leaves the unpacked tree unchanged" tree_unchanged
else
    echo "SKIPPED: the run as root (the test runs as $(id -un))"
fi

finish_checks
