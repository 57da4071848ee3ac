#!/usr/bin/env bash
# quoboard in a real window: a click on a pad, Ctrl+Z, and a click on the
# very same pixel paints it again; the "Saved File" box of A stays on the
# screen, with no input, for its two seconds and is gone after them; the
# saved file holds the pad painted.
#
# usage: quoboard_seen_test.sh PATH/TO/quoboard PATH/TO/default.pix [WORK_DIR]
. "$(dirname "$0")/quoboard_window.sh"
sleep 0.2
eval "$(xdotool getwindowgeometry --shell "$win")"
W=$WIDTH
H=$HEIGHT

move_to() {
    local wx wy
    read -r wx wy <<<"$(window_point "$1" "$2")"
    xdotool mousemove --window "$win" --sync "$wx" "$wy"
    sleep 0.2
}
click_here() {
    xdotool click 1
    sleep 0.3
}

# Esc takes the title away. Value column entry 5, then the pad of the top
# row's third cell (x 68..91, y 28..39), twice with Ctrl+Z between, the
# pointer not moved.
xdotool key --delay 60 Escape
sleep 0.3
move_to 290 80
click_here
move_to 78 34
click_here
xdotool key ctrl+z
sleep 0.3
click_here
move_to 240 150
sleep 0.2

# Save as win1. The box's bar ends one empty character after "Saved File"
# (x 100..107): sampled there at once, within its two seconds and after
# them. The prompt's bar, one empty character after "win1", has its colour.
plain=$(screen_colour 104 23 plain)
xdotool key --delay 60 a w i n 1
sleep 0.3
bar=$(screen_colour 176 23 prompt)
xdotool key Return
saved_at=$(now_ms)
sleep 0.3
shown=$(screen_colour 104 23 box)
[ "$shown" = "$bar" ] || fail "no box at once after the save: $shown, the box colour is $bar"
sleep 0.6
still=$(screen_colour 104 23 box-later)
still_at=$(($(now_ms) - saved_at))
# The screenshot for people, taken while the box is up.
import -window root "$work/box-root.png"
if [ "$still_at" -lt 1900 ]; then
    [ "$still" = "$bar" ] || fail "the box went before its time, $still_at ms after the save: $still"
else
    echo "note: the screenshot came $still_at ms after the save, too late to tell"
fi
while [ $(($(now_ms) - saved_at)) -lt 2500 ]; do sleep 0.1; done
gone=$(screen_colour 104 23 after)
[ "$gone" = "$plain" ] || fail "the box is still there after two seconds: $gone, the plain screen shows $plain"

# The pad clicked twice, Ctrl+Z between, is painted.
quit_expecting_win1 "1 8 0" "1 8 0" "5 0 0" "1 8 0" "1 8 0" "1 8 0" "1 8 0"

if [ "$failures" -ne 0 ]; then
    cat "$work/err.txt"
    exit 1
fi
echo "window test passed; files in $work"
