#!/usr/bin/env bash
# quopix in a window: a click on a pixel, Ctrl+Z, and a click on the very
# same pixel (the pointer not moved) paints it again, and saves so; then a
# save that quit asks for fails (its file became a folder), and the error
# box stays on the screen, with no input, for its two seconds and is gone
# after them, the editor still running.
#
# usage: seen_test.sh PATH/TO/quopix PATH/TO/default.pix [WORK_DIR]
. "$(dirname "$0")/quopix_window.sh"

before=$(pixel_shown before)
pick_color
click_screen 21 13
xdotool key --window "$win" ctrl+z
sleep 0.3
xdotool click 1
sleep 0.3
again=$(pixel_shown again)
[ "$again" != "$before" ] || fail "the second click on the same pixel painted nothing ($again)"
save_as clicked.pix
diffs=$(cmp -l "$shipped" clicked.pix)
echo "$diffs" | grep -qx ' *78 *[0-7]* *252' || fail "clicked.pix does not hold 170 at pixel (5, 3): $diffs"

# Another pixel, so that quit asks; the sheet's file is now a folder.
click_screen 25 13
rm clicked.pix && mkdir clicked.pix
read -r sx sy <<<"$(window_point 150 120)"
xdotool mousemove --window "$win" --sync "$sx" "$sy"
sleep 0.3
# "Error opening file." is 19 characters on a bar as long (x 20..171): the
# full stop's cell has no glyph pixel in its bottom row (y 27).
plain=$(screen_colour 168 27 plain)
xdotool key --window "$win" --delay 80 q y
failed_at=$(now_ms)
sleep 0.3
shown=$(screen_colour 168 27 box)
import -window root "$work/box-root.png"
still_at=$(($(now_ms) - failed_at))
[ "$shown" != "$plain" ] || fail "no error box after the failed save ($shown)"
if [ "$still_at" -lt 1900 ]; then
    still=$(screen_colour 168 27 box-later)
    [ "$still" = "$shown" ] || fail "the box went before its time, $still_at ms after: $still"
fi
while [ $(($(now_ms) - failed_at)) -lt 2500 ]; do sleep 0.1; done
gone=$(screen_colour 168 27 after)
[ "$gone" = "$plain" ] || fail "the box is still there after two seconds: $gone, the plain screen shows $plain"

xdotool key --window "$win" --delay 80 q n
if ! await_program_end 50; then
    fail "quopix did not end on Q, n"
elif [ "$program_status" -ne 0 ]; then
    fail "quopix ended with status $program_status"
fi
finish
