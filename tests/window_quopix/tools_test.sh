#!/usr/bin/env bash
# quopix in a window: on a new sheet, with colour 170, T chooses the line;
# a drag from the magnified pixel (0, 4) that wanders down to (12, 10) and
# is released on (23, 4) draws row 4 straight across the frame. T three
# times more chooses the fill: a click on (5, 1) fills the area above the
# line, and nothing below it. Saved as tools.pix, which must hold rows 0 to
# 4 of frame 0 in 170 and nothing else.
#
# usage: tools_test.sh PATH/TO/quopix PATH/TO/default.pix [WORK_DIR]
. "$(dirname "$0")/quopix_window.sh"

# move_to K R: the pointer onto the magnified pixel (K, R).
move_to() {
    local wx wy
    read -r wx wy <<<"$(window_point $((4 * $1 + 1)) $((4 * $2 + 1)))"
    xdotool mousemove --window "$win" --sync "$wx" "$wy"
    sleep 0.2
}

xdotool key --window "$win" --delay 80 n
sleep 0.3
pick_color
xdotool key --window "$win" --delay 80 t
move_to 0 4
xdotool mousedown 1
sleep 0.2
move_to 6 7
move_to 12 10
move_to 23 4
xdotool mouseup 1
sleep 0.3
xdotool key --window "$win" --delay 80 t t t
sleep 0.2
click_screen $((4 * 5 + 1)) $((4 * 1 + 1))
save_as tools.pix

xdotool key --window "$win" q
if ! await_program_end 50; then
    fail "quopix did not end on Q"
elif [ "$program_status" -ne 0 ]; then
    fail "quopix ended with status $program_status"
fi

{ head -c 120 /dev/zero | tr '\0' '\252'; head -c $((40320 - 120)) /dev/zero; } >expected.pix
diffs=$(cmp -l expected.pix tools.pix | head -20)
[ -z "$diffs" ] || fail "tools.pix differs from rows 0 to 4 in 170 (offset, expected, saved in octal): $diffs"

finish
