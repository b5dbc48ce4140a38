# Pack tool: build, list, extract and verify round trip, and its refusals of bad packs and bad input.
# Usage: bash packtool_test.sh GAME_DIR BINARY_DIR
set -u
game_dir=$1
packtool=$2/tools/packtool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect_error "what" "message part" command...: the command must fail and say the message part.
expect_error() {
    local what=$1 message=$2
    shift 2
    local output
    if output=$("$@" 2>&1); then
        fail "$what: succeeded, expected an error"
    elif [[ $output != *"$message"* ]]; then
        fail "$what: message \"$output\" does not mention \"$message\""
    fi
}

mkdir -p "$work/in/sub" "$work/out"
printf 'first file\n' >"$work/in/a.png"
head -c 3000 /dev/urandom >"$work/in/sub/b.ogg"
printf '\0\r\n\x1a binary' >"$work/in/c.jpg"

# Round trip: entries named by their bare file names, in order, laid end to end.
"$packtool" build "$work/pack" "$work/in/a.png" "$work/in/sub/b.ogg" "$work/in/c.jpg" || fail "build"
expected_def=$'a.png 0 11\nb.ogg 11 3000\nc.jpg 3011 11\nend 0 0'
[[ $(cat "$work/pack.def") == "$expected_def" ]] || fail "index: $(cat "$work/pack.def")"
[[ $(stat -c %s "$work/pack.pak") == 3022 ]] || fail "data file size"
[[ $("$packtool" list "$work/pack.def") == "${expected_def%$'\nend 0 0'}" ]] || fail "list"
"$packtool" verify "$work/pack" >/dev/null || fail "verify of a good pack"
for name in a.png b.ogg c.jpg; do
    "$packtool" extract "$work/pack.pak" "$name" "$work/out/$name" || fail "extract $name"
done
cmp -s "$work/in/a.png" "$work/out/a.png" || fail "a.png differs after extraction"
cmp -s "$work/in/sub/b.ogg" "$work/out/b.ogg" || fail "b.ogg differs after extraction"
cmp -s "$work/in/c.jpg" "$work/out/c.jpg" || fail "c.jpg differs after extraction"
mkdir "$work/all"
"$packtool" unpack "$work/pack" "$work/all" || fail "unpack"
cmp -s "$work/in/sub/b.ogg" "$work/all/b.ogg" || fail "b.ogg differs after unpack"

# Bad indexes over the same 3022-byte data file: each must fail verify and say why.
bad_index() {
    printf '%s\n' "$2" >"$work/bad.def"
    cp "$work/pack.pak" "$work/bad.pak"
    expect_error "verify $1" "$3" "$packtool" verify "$work/bad"
}
bad_index "overlap" $'a 0 20\nb 10 20\nend 0 0' 'overlap'
bad_index "entry past the end" $'a 0 11\nb 11 3100\nend 0 0' 'outside the data file'
bad_index "negative offset" $'a -5 11\nend 0 0' 'outside the data file'
bad_index "duplicate name" $'a 0 11\na 11 30\nend 0 0' 'more than once'
bad_index "empty entry" $'a 0 0\nend 0 0' 'size 0'
bad_index "no end line" $'a 0 11' 'no "end 0 0"'
bad_index "text after end" $'a 0 11\nend 0 0\nb 11 5' 'after the "end"'
bad_index "bad number" $'a 0 1x\nend 0 0' 'not a 32-bit'
bad_index "number beyond 32 bits" $'a 0 4294967296\nend 0 0' 'not a 32-bit'
bad_index "missing size" $'a 0' 'missing offset or size'
expect_error "verify without a data file" "cannot open" "$packtool" verify "$work/missing"

# Bad requests and bad input files.
expect_error "extract of an unknown name" 'no entry named "d.png"' "$packtool" extract "$work/pack" d.png "$work/out/d"
expect_error "build from a missing file" "cannot open" "$packtool" build "$work/p2" "$work/in/nothing.png"
expect_error "build with one name twice" 'already stored as "a.png"' \
    "$packtool" build "$work/p3" "$work/in/a.png" "$work/in/a.png"
: >"$work/in/empty.png"
expect_error "build from an empty file" "empty" "$packtool" build "$work/p4" "$work/in/empty.png"
printf 'x' >"$work/in/end"
expect_error "build of a file named end" 'named "end"' "$packtool" build "$work/p5" "$work/in/end"
expect_error "unknown command" "usage" "$packtool" shuffle "$work/pack"

# The game's own packs, when the build made them.
for pack in gfx msx; do
    if [[ -f $game_dir/$pack.def ]]; then
        "$packtool" verify "$game_dir/$pack" >/dev/null || fail "the game's $pack pack does not verify"
    fi
done

if ((failures > 0)); then
    echo "$failures failure(s)"
    exit 1
fi
echo "all pack tool checks passed"
