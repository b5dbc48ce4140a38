#!/usr/bin/env bash
# The catalogues: po/kolvane.pot is what xgettext draws from the sources, the desktop entry and
# the metainfo today (a text added or changed without it would go untranslated), and every
# language's po/LL.po translates all of it, nothing fuzzy. Arguments: the game directory, the
# build directory.
set -euo pipefail
build_dir=$2
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$source_dir/tests/support/game_driver.sh"

cmake --build "$build_dir" --target kolvane_pot_check > /dev/null
drawn=$build_dir/po/kolvane.pot
# The header's creation date is the only line that may differ.
same_pot() { diff <(grep -v '^"POT-Creation-Date:' "$source_dir/po/kolvane.pot") <(grep -v '^"POT-Creation-Date:' "$drawn"); }
check "po/kolvane.pot is the one the sources give (cmake --build build --target kolvane_pot)" same_pot
complete() {  # complete LL: every msgid translated, none fuzzy or untranslated, the formats checked
    local report
    msgcmp "$source_dir/po/$1.po" "$source_dir/po/kolvane.pot" || return 1
    report=$(msgfmt --check --statistics -o /dev/null "$source_dir/po/$1.po" 2>&1)
    echo "$1: $report"
    [[ "$report" != *untranslated* && "$report" != *fuzzy* ]]
}
while read -r lang; do
    [[ -n "$lang" ]] && check "po/$lang.po is complete" complete "$lang"
done < "$source_dir/po/LINGUAS"
finish_checks
