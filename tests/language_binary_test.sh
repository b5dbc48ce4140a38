#!/usr/bin/env bash
# The real game in the player's language: started under LANG=de_DE.UTF-8 and under
# LANG=ru_RU.UTF-8 (locales made with localedef for the run), its menu differs from the English
# one where the texts are and nowhere else; a language chosen on the options page is kept in
# language.dat across a restart, and shows as that language's own run does.
# Arguments: the game directory, the build directory.
set -euo pipefail

game_dir=$1
source "$(dirname "${BASH_SOURCE[0]}")/support/game_driver.sh"
prepare_game_test "$game_dir"

work=$(mktemp -d /tmp/kolvane-language-XXXXXX)
trap 'stop_game; rm -rf "$work"' EXIT
cp -r "$game_dir" "$work/game"
rm -f "$work/game/opt.dat" "$work/game/dex.dll" "$work/game/language.dat"

# The locales of a German and a Russian system, made for this run only (LOCPATH), so the game
# starts as it would there.
mkdir "$work/locales"
for locale in de_DE ru_RU; do
    localedef -i "$locale" -f UTF-8 "$work/locales/$locale.UTF-8" 2>/dev/null ||
        { echo "localedef could not make $locale.UTF-8 (Debian package locales)" >&2; exit 1; }
done
export LOCPATH=$work/locales

# menu_in NAME VARIABLE=VALUE...: starts the game with the environment given, waits for its
# menu with the pointer out of the way, keeps its screenshot as NAME.ppm and ends it.
menu_in() {
    local name=$1
    shift
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" "$work/game/kolvane" &
    game_pid=$!
    find_game_window
    xdotool mousemove --window "$window" 795 595
    sleep 0.5
    soon shows menu_shown || fail "$name: the menu never showed"
    sleep 0.3
    take_shot
    cp "$shot" "$work/$name.ppm"
    stop_game
}

# The main page's texts: its six items centred on x = 400 from y = 40, 60 apart, and the version.
text_bands=(-draw "rectangle 150,36 650,84" -draw "rectangle 150,96 650,144" -draw "rectangle 150,156 650,204"
    -draw "rectangle 150,216 650,264" -draw "rectangle 150,276 650,324" -draw "rectangle 150,336 650,384"
    -draw "rectangle 430,520 650,560")
# Pixels that differ between two screenshots outside the bands, and inside the band given.
differing_outside() {
    convert "$work/$1.ppm" -fill black "${text_bands[@]}" "$work/$1-masked.ppm"
    convert "$work/$2.ppm" -fill black "${text_bands[@]}" "$work/$2-masked.ppm"
    compare -metric AE "$work/$1-masked.ppm" "$work/$2-masked.ppm" null: 2>&1 || true
}
differing_in() {  # differing_in A B X Y W H
    local area="${5}x${6}+${3}+${4}"
    convert "$work/$1.ppm" -crop "$area" +repage "$work/$1-part.ppm"
    convert "$work/$2.ppm" -crop "$area" +repage "$work/$2-part.ppm"
    compare -metric AE "$work/$1-part.ppm" "$work/$2-part.ppm" null: 2>&1 || true
}
same_outside_texts() { (($(differing_outside "$1" "$2") == 0)); }
differs_in_every_item() {
    local y
    for y in 36 96 156 216 276 336; do
        (($(differing_in "$1" "$2" 150 "$y" 500 48) > 200)) || { echo "the item at y = $y is the same" >&2; return 1; }
    done
}
same_pictures() { (($(compare -metric AE "$work/$1.ppm" "$work/$2.ppm" null: 2>&1 || true) == 0)); }

menu_in english LANG=C
menu_in german LANG=de_DE.UTF-8
menu_in russian LANG=ru_RU.UTF-8
check "German: the menu is the English one outside its texts" same_outside_texts english german
check "German: every item of the menu differs from the English" differs_in_every_item english german
check "Russian: the menu is the English one outside its texts" same_outside_texts english russian
check "Russian: every item of the menu differs from the English" differs_in_every_item english russian
check "Russian: the version line is in Russian" test "$(differing_in english russian 430 520 220 40)" -gt 100
check "German: the version line reads as in English" test "$(differing_in english german 430 520 220 40)" -eq 0
# LANGUAGE goes before the locale, as gettext has it.
menu_in russian_first LANG=de_DE.UTF-8 LANGUAGE=ru
check "LANGUAGE=ru before LANG=de_DE.UTF-8 shows Russian" same_pictures russian russian_first

# The options page's language row, under German: one click shows the next language (French).
env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$work/game/kolvane" &
game_pid=$!
find_game_window
soon shows menu_shown || fail "the menu never showed"
click_at 400 180
click_at 420 345
check "language.dat names French" test "$(cat "$work/game/language.dat" 2>/dev/null)" = fr
stop_game
menu_in french_kept LANG=de_DE.UTF-8
rm "$work/game/language.dat"
menu_in french LANG=fr_FR.UTF-8
check "the French chosen is kept across a restart" same_pictures french french_kept
# A damaged file means the environment's choice.
printf 'xx\n' > "$work/game/language.dat"
menu_in german_again LANG=de_DE.UTF-8
check "a damaged language.dat gives the environment's German" same_pictures german german_again
finish_checks
