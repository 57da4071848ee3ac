#!/usr/bin/env bash
# scripts/run-quoboard.sh and scripts/run-quopix.sh in a fresh copy of the
# tree (fresh_tree.sh) with a build folder of its own, without a display,
# apt-get, dpkg and sudo standing in so that what they are asked for is
# recorded:
# - the first run asks for the editor's packages and no other, prints one
#   line about the build and nothing of it, builds quoboard alone (no tests,
#   no quotool, no libpng or GoogleTest looked for) and starts it with the
#   arguments given, in the content folder;
# - a second run asks for nothing and builds nothing;
# - run-quopix.sh then builds quopix alone into the same folder and starts
#   it on the shipped sheet, or on the name given.
#
# usage: run_scripts_test.sh SOURCE_DIR WORK_DIR
set -u
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

. "$(dirname "$0")/fresh_tree.sh"
tree="$work/tree"
fresh_tree "$source" "$tree"
[ -x "$tree/scripts/run-quoboard.sh" ] || { echo "FAIL: the copy of the tree has no scripts/run-quoboard.sh"; exit 1; }

# The stand-ins: a package counts as installed once apt-get install was
# asked for it.
fake="$work/fake-bin"
mkdir "$fake"
asked="$work/asked"
: >"$asked"
cat >"$fake/apt-get" <<STAND_IN
#!/bin/sh
[ "\$1" = install ] || exit 0
shift
for p in "\$@"; do
    case \$p in -*) ;; *) echo "\$p" >>"$asked" ;; esac
done
STAND_IN
cat >"$fake/dpkg" <<STAND_IN
#!/bin/sh
[ "\$1" = -s ] && grep -qxF "\$2" "$asked"
STAND_IN
printf '#!/bin/sh\nexec "$@"\n' >"$fake/sudo"
chmod +x "$fake"/*

# run NAME SCRIPT ARGS...: the script's standard output in $work/NAME.out,
# its standard error in $work/NAME.err, both in $work/NAME.all, its status
# in status; the packages asked for during the run in $work/NAME.asked.
run() {
    local name=$1 script=$2
    shift 2
    local before
    before=$(wc -l <"$asked")
    (
        export PATH="$fake:$PATH"
        unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER BUILD_DIR QUOBBLE_NO_MOUSE
        exec bash "$tree/scripts/$script" "$@"
    ) >"$work/$name.out" 2>"$work/$name.err" </dev/null
    status=$?
    cat "$work/$name.out" "$work/$name.err" >"$work/$name.all"
    tail -n +"$((before + 1))" "$asked" | sort >"$work/$name.asked"
}
# The lines a run printed besides the program's own (the lines of FILE).
script_lines() { grep -v -x -F -f "$2" "$work/$1.all"; }

build="$tree/build"
board="$build/boardedit/quoboard"
# Every program in the build folder, but CMake's compiler checks.
programs() { (cd "$build" && find . -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print | sort); }

# First run: -h makes quoboard print its usage and end without a window.
run first run-quoboard.sh -h
[ "$status" -eq 0 ] || fail "the first run ended with status $status"
printf '%s\n' cmake g++ libsdl2-dev libx11-dev make >"$work/editor.packages"
cmp -s "$work/first.asked" "$work/editor.packages" ||
    fail "the first run asked for other packages: $(tr '\n' ' ' <"$work/first.asked")"
grep -q '^  quoboard \[options\] \[filename\]$' "$work/first.all" || fail "quoboard did not print its usage for -h"
sed -n '/^Usage:$/,$p' "$work/first.out" >"$work/usage"
printf '%s\n' "Installing: cmake g++ make libsdl2-dev libx11-dev" "building quoboard (first run: about a minute)" \
    >"$work/first.expected"
script_lines first "$work/usage" | cmp -s - "$work/first.expected" ||
    fail "the first run printed more than its two lines: $(script_lines first "$work/usage" | head -n 5)"
[ "$(programs)" = "./boardedit/quoboard" ] || fail "more was built than quoboard: $(programs | tr '\n' ' ')"
[ ! -e "$build/tests" ] || fail "the build folder has the tests configured"
found=$(grep -E '^(PNG|GIF|ZLIB|GTest|GTEST|benchmark|pugixml|nlohmann_json|simdjson)[_A-Za-z]*:' \
    "$build/CMakeCache.txt")
[ -z "$found" ] || fail "configuring looked for packages only the tools and tests need: $found"

# The arguments as given, spaces kept, and the content folder as the
# current one: the sheet there loads before the window fails to open.
built_at=$(stat -c %y "$board")
run two_names run-quoboard.sh level1 "second board"
grep -qx 'second board - invalid argument' "$work/two_names.all" ||
    fail "quoboard did not get its two arguments as given: $(cat "$work/two_names.all")"
run second run-quoboard.sh level1
[ "$status" -ne 0 ] || fail "quoboard without a display ended with status 0"
grep -qx 'Loaded Sprite File.' "$work/second.all" || fail "quoboard did not load content/default.pix"
grep -q 'cannot open a window: no display' "$work/second.all" || fail "quoboard did not say it has no display"
for name in two_names second; do
    [ ! -s "$work/$name.asked" ] || fail "the run '$name' asked for packages again: $(cat "$work/$name.asked")"
    ! grep -Eq '^(Installing|building)|\[ *[0-9]+%\]' "$work/$name.all" ||
        fail "the run '$name' built or installed again: $(cat "$work/$name.all")"
done
[ "$(stat -c %y "$board")" = "$built_at" ] || fail "a second run built quoboard again"

# The sprite editor in the same folder: quopix alone is added, started on
# the shipped sheet (which loads: no failure line), or on the name given.
run quopix run-quopix.sh
[ ! -s "$work/quopix.asked" ] || fail "run-quopix.sh asked for packages the board editor did not: $(cat "$work/quopix.asked")"
grep -qx 'building quopix (first run: about a minute)' "$work/quopix.all" || fail "run-quopix.sh did not say it builds"
grep -q '^quopix: graphics could not start: cannot open a window' "$work/quopix.all" ||
    fail "quopix did not start: $(cat "$work/quopix.all")"
[ ! -s "$work/quopix.err" ] || fail "quopix did not open content/default.pix: $(cat "$work/quopix.err")"
[ "$(programs | tr '\n' ' ')" = "./boardedit/quoboard ./spriteedit/quopix " ] ||
    fail "run-quopix.sh built more than quopix: $(programs | tr '\n' ' ')"
run quopix_named run-quopix.sh nosuch.pix
grep -qx 'quopix: loading nosuch.pix: No such file or directory' "$work/quopix_named.err" ||
    fail "quopix was not started on the name given: $(cat "$work/quopix_named.all")"

if [ "$failures" -ne 0 ]; then
    echo "== the first run's output"
    cat "$work/first.all"
    exit 1
fi
echo "run scripts test passed; files in $work"
