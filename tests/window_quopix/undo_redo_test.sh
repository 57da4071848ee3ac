#!/usr/bin/env bash
# quopix in a window: on a copy of the shipped sheet, pick a colour, paint
# one pixel, take it back with Ctrl+Z and save as undone.pix, do it again
# with Ctrl+Y and save as redone.pix, quit with Q. The keys go through the
# real window's key layer. undone.pix must hold the sheet as loaded, redone.pix
# the painted pixel; screenshots after each key must show the pixel so.
#
# usage: undo_redo_test.sh PATH/TO/quopix PATH/TO/default.pix [WORK_DIR]
. "$(dirname "$0")/quopix_window.sh"

before=$(pixel_shown before)
# Palette cell 170, then the magnified pixel (5, 3).
pick_color
click_screen 21 13
painted=$(pixel_shown painted)
[ "$painted" != "$before" ] || fail "the click painted nothing ($painted)"

xdotool key --window "$win" ctrl+z
sleep 0.3
undone=$(pixel_shown undone)
[ "$undone" = "$before" ] || fail "after Ctrl+Z the pixel shows $undone, expected $before"
save_as undone.pix

xdotool key --window "$win" ctrl+y
sleep 0.3
redone=$(pixel_shown redone)
[ "$redone" = "$painted" ] || fail "after Ctrl+Y the pixel shows $redone, expected $painted"
save_as redone.pix

# Saved just now: Q ends without a question.
xdotool key --window "$win" q
if ! await_program_end 50; then
    fail "quopix did not end on Q"
elif [ "$program_status" -ne 0 ]; then
    fail "quopix ended with status $program_status"
fi

# Against the shipped sheet, only the load rule (a shade-0 byte, a multiple
# of 32, read as 0) may differ in undone.pix; redone.pix has byte 78 (offset
# 77) as 170 (octal 252) besides.
load_rule_only() {
    awk 'NF == 3 && !($3 == 0 && $2 ~ /^(40|100|140|200|240|300|340)$/)'
}
others=$(cmp -l "$shipped" undone.pix | load_rule_only)
[ -z "$others" ] || fail "undone.pix differs from the sheet as loaded: $others"
diffs=$(cmp -l "$shipped" redone.pix)
echo "$diffs" | grep -qx ' *78 *[0-7]* *252' || fail "redone.pix does not hold 170 at pixel (5, 3): $diffs"
others=$(echo "$diffs" | awk '$1 != 78' | load_rule_only)
[ -z "$others" ] || fail "redone.pix differs elsewhere: $others"

finish
