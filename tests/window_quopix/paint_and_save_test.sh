#!/usr/bin/env bash
# quopix in a window: on a copy of the shipped sheet, pick a colour from the
# palette, paint one pixel, save with S and quit with Q. The saved sheet must
# differ from the copy in that one byte (and in nothing the load rule does
# not explain), and a screenshot must show the picked colour in the swatch.
#
# usage: paint_and_save_test.sh PATH/TO/quopix PATH/TO/default.pix [WORK_DIR]
. "$(dirname "$0")/quopix_window.sh"

[ "$W $H" = "960 720" ] || fail "window opened at ${W}x$H, expected 960x720"

# Palette cell 170, then the magnified pixel (5, 3) of frame 0, drawn at
# (20, 12) .. (22, 14).
pick_color
click_screen 21 13

# Move the pointer off the swatch and look.
click_target=$(window_point 150 120)
xdotool mousemove --window "$win" --sync $click_target
sleep 0.3
import -window "$win" "$work/painted.png" || fail "no screenshot"
read -r sx sy <<<"$(window_point 224 166)"
swatch=$(convert "$work/painted.png" -format "%[pixel:p{$sx,$sy}]" info:)
# Shade 10 is the 6-bit level 20, shown as (20 << 2) | (20 >> 4) = 81.
case "$swatch" in
    "srgb(81,0,81)" | "rgb(81,0,81)") ;;
    *) fail "left swatch shows $swatch, expected magenta shade 10 (81,0,81)" ;;
esac
read -r sx sy <<<"$(window_point 21 13)"
painted=$(convert "$work/painted.png" -format "%[pixel:p{$sx,$sy}]" info:)
[ "$painted" = "$swatch" ] || fail "the painted pixel shows $painted, expected $swatch"

xdotool key --window "$win" --delay 100 s q
if ! await_program_end 50; then
    fail "quopix did not end on Q after saving"
elif [ "$program_status" -ne 0 ]; then
    fail "quopix ended with status $program_status"
fi

# Byte 24 * 3 + 5 of frame 0 (offset 77, numbered 78 by cmp) became 170
# (octal 252). Any other difference may only be the load rule turning a
# shade-0 byte (a multiple of 32) into 0.
[ "$(stat -c %s sheet.pix)" -eq 40320 ] || fail "saved sheet has $(stat -c %s sheet.pix) bytes"
diffs=$(cmp -l "$shipped" sheet.pix)
echo "$diffs" | grep -qx ' *78 *[0-7]* *252' || fail "pixel (5, 3) of frame 0 was not saved as 170: $diffs"
others=$(echo "$diffs" | awk 'NF == 3 && $1 != 78 && !($3 == 0 && $2 ~ /^(40|100|140|200|240|300|340)$/)')
[ -z "$others" ] || fail "other bytes changed: $others"

finish
