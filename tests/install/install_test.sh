#!/usr/bin/env bash
# Installs the build into an empty prefix and runs what was installed:
# quotool on the installed boards, and (with "editors") quoboard and quopix
# in a content folder of the user's own, made from the installed content as
# the README says. quoboard must load that folder's sheet and board and save
# into it; the installed content must stay untouched.
#
# usage: install_test.sh BUILD_DIR SOURCE_DIR WORK_DIR [editors]
set -u

build=$1
source=$2
work=$3
editors=${4:-}
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }

for program in quotool ${editors:+quoboard quopix}; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
content="$prefix/share/quobble"
cmp -s "$content/default.pix" "$source/content/default.pix" || fail "share/quobble/default.pix is not the shipped sheet"
for board in "$source"/content/dat/*; do
    cmp -s "$content/dat/$(basename "$board")" "$board" || fail "share/quobble/dat/$(basename "$board") is missing"
done
[ -f "$content/sprites/sheet.txt" ] || fail "the sheet's source art is not installed"
[ -f "$prefix/share/doc/quobble_tools/README.md" ] || fail "the README is not installed"
# Nothing but programs, content and the README: no tests, libraries or headers.
extra=$(cd "$prefix" && find . -type f | grep -v -e '^./bin/quo[a-z]*$' -e '^./share/quobble/' \
    -e '^./share/doc/quobble_tools/README.md$')
[ -z "$extra" ] || fail "more was installed: $extra"

# quotool from the prefix, in a folder of the user's own.
user="$work/user"
mkdir -p "$user"
cp "$content/default.pix" "$user/"
cp -r "$content/dat" "$user/"
find "$prefix" -type f -exec md5sum {} + | sort >"$work/prefix.md5"
(
    cd "$user" || exit 1
    "$prefix/bin/quotool" --version | grep -q '^quotool [0-9]' || fail "quotool --version"
    "$prefix/bin/quotool" help | grep -q '^Commands:$' || fail "quotool help"
    "$prefix/bin/quotool" help board render | grep -q '^usage: quotool board render' || fail "quotool help board render"
    "$prefix/bin/quotool" board check --strict dat/* || fail "the installed boards do not check clean"
    "$prefix/bin/quotool" board render dat/level1 -o level1.png || fail "quotool board render failed"
    [ "$(identify -format '%w %z %[type]' level1.png 2>/dev/null)" = "232 8 Palette" ] || fail "level1.png is no 8-bit palette picture"
)

if [ -n "$editors" ]; then
    . "$source/tests/window/xvfb.sh"
    start_xvfb "$work" 1280x1024x24 -br || { echo "FAIL: Xvfb did not start"; exit 1; }
    unset QUOBBLE_NO_MOUSE

    # start_editor TITLE LOG COMMAND...: runs the command in the user's
    # folder and waits for its window, named TITLE (its id in win); its
    # output goes to LOG, its errors to LOG.err.
    start_editor() {
        local title=$1 log=$2
        shift 2
        if ! launch_program "$user" "$log" "$log.err" "^$title\$" "$@"; then
            fail "no window titled '$title'"
            cat "$log" "$log.err"
            return 1
        fi
        sleep 0.3
    }
    # end_editor NAME KEYS...: the keys must end the program with status 0.
    end_editor() {
        local name=$1
        shift
        xdotool key --delay 80 "$@"
        await_program_end 100 || fail "$name did not end on $*"
        if [ "${program_status:-1}" -ne 0 ]; then
            fail "$name ended with status ${program_status:-?}"
            cat "$work/$name.out" "$work/$name.out.err"
        fi
    }

    # quoboard level1: the folder's sheet and board; Ins paints the cursor
    # cell, S saves into the folder's dat/, Q and N (do not save again) end.
    if start_editor "level1 - quoboard" "$work/quoboard.out" "$prefix/bin/quoboard" level1; then
        xdotool key --delay 80 Escape Insert s
        for _ in $(seq 100); do
            cmp -s "$user/dat/level1" "$content/dat/level1" || break
            sleep 0.1
        done
        cmp -s "$user/dat/level1" "$content/dat/level1" && fail "quoboard did not save into the user's dat/"
        "$prefix/bin/quotool" board check --strict "$user/dat/level1" || fail "the saved board does not check clean"
        end_editor quoboard q n
        grep -q '^Loaded Sprite File\.$' "$work/quoboard.out" || fail "quoboard did not load the folder's sheet"
    fi

    # quopix opens the folder's default.pix; Q ends it (nothing changed).
    if start_editor "default.pix - quopix" "$work/quopix.out" "$prefix/bin/quopix" default.pix; then
        end_editor quopix q
    fi
fi

find "$prefix" -type f -exec md5sum {} + | sort | cmp -s - "$work/prefix.md5" || fail "the installed files were changed"

# The Debian package holds the same files under /usr.
if command -v dpkg-deb >/dev/null; then
    if cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1; then
        deb=$(ls "$work"/deb/*.deb)
        (cd "$prefix" && find . -type f | sed 's|^\./|./usr/|' | sort) >"$work/installed.list"
        dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/deb.list"
        cmp -s "$work/installed.list" "$work/deb.list" || fail "the package holds other files than cmake --install"
        dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
    else
        fail "cpack failed"
        cat "$work/cpack.log"
    fi
fi

if [ "$failures" -ne 0 ]; then
    cat "$work/install.log"
    exit 1
fi
echo "install test passed; files in $work"
