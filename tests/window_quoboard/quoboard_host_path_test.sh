#!/usr/bin/env bash
# quoboard in a real window, started on a board named by the host's absolute
# path, in a folder with a space, under a name beyond ASCII: the window's
# title shows the path as the shell gave it (UTF-8, as the window system
# takes it), Ins edits the board and S saves it back to that path (nothing
# goes to dat/); Q and n end the program. A name whose bytes are no UTF-8
# shows a replacement mark in the title, and the board is still found.
#
# usage: quoboard_host_path_test.sh PATH/TO/quoboard PATH/TO/default.pix [WORK_DIR]
set -u

program=$1
sheet=$2
work=${3:-$(mktemp -d)}
rm -rf "$work"
mkdir -p "$work/run/dat" "$work/my boards"
cp "$sheet" "$work/run/default.pix"

. "$(dirname "$0")/../window/xvfb.sh"
. "$(dirname "$0")/default_board.sh"
start_xvfb "$work" 1024x768x24 -br || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
unset QUOBBLE_NO_MOUSE

pads="1 8 0"
board="$work/my boards/café"
default_board_with_first_line "$pads" "$pads" "$pads" "$pads" "$pads" "$pads" "$pads" >"$board"
cp "$board" "$work/original"

title_is() {
    local title
    for _ in $(seq 30); do
        title=$(xdotool getwindowname "$win" 2>/dev/null)
        [ "$title" = "$1" ] && return 0
        sleep 0.1
    done
    fail "title '$title', not '$1'"
    return 1
}

launch_program "$work/run" "$work/out.txt" "$work/err.txt" ' - quoboard$' "$program" "$board" ||
    { echo "FAIL: no window titled ... - quoboard"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
sleep 0.3

title_is "$board - quoboard"
# Esc takes the title screen away; Ins paints the cursor cell (a loaded
# board's last line, first column) with brush entry 1.
xdotool key --delay 60 Escape Insert
title_is "$board* - quoboard"
xdotool key --delay 60 s
title_is "$board - quoboard"
xdotool key --delay 60 q n
if ! await_program_end 100; then
    fail "quoboard did not end on Q, n"
elif [ "$program_status" -ne 0 ]; then
    fail "quoboard ended with status $program_status"
fi

expected=$(cat "$work/original")
expected="${expected%$'\r\n'*}"$'\r\n'"$(board_line "1 0 0" "$pads" "$pads" "$pads" "$pads" "$pads" "$pads")"
printf '%s' "$expected" >"$work/expected"
cmp -s "$work/expected" "$board" || { fail "the board at its path is not the edited one"; od -c "$board" | tail -4; }
[ -z "$(ls -A "$work/run/dat")" ] || fail "something went to dat/: $(ls -A "$work/run/dat")"
printf 'Mouse detected. Type=3.\nLoaded Sprite File.\n' >"$work/expected-out"
cmp -s "$work/expected-out" "$work/out.txt" || { fail "unexpected output"; cat "$work/out.txt"; }
[ -s "$work/err.txt" ] && { fail "unexpected error output"; cat "$work/err.txt"; }

# A Latin-1 name: found, and shown with U+FFFD.
latin1="$work/my boards/caf"$'\xe9'
cp "$work/original" "$latin1"
launch_program "$work/run" "$work/out2.txt" "$work/err2.txt" ' - quoboard$' "$program" "$latin1" ||
    { echo "FAIL: no window for the Latin-1 name"; cat "$work/out2.txt" "$work/err2.txt"; exit 1; }
title_is "$work/my boards/caf"$'\xef\xbf\xbd'" - quoboard"
xdotool key --delay 60 q n
await_program_end 100 || fail "quoboard did not end on Q, n (Latin-1 name)"
[ -s "$work/err2.txt" ] && { fail "the Latin-1 name was not loaded"; cat "$work/err2.txt"; }

if [ "$failures" -ne 0 ]; then
    cat "$work/err.txt"
    exit 1
fi
echo "window test passed; files in $work"
