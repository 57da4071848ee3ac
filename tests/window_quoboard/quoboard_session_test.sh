#!/usr/bin/env bash
# quoboard in a real window: Ins paints the cursor cell, a click on the
# value column picks brush 5 and a click on a pad paints it (both clicks
# through the letterboxed window's scaling), A saves as win1, Q and n end
# the program. The saved file must hold exactly the edited default board,
# and the window's title must follow the name and the unsaved changes.
#
# usage: quoboard_session_test.sh PATH/TO/quoboard PATH/TO/default.pix [WORK_DIR]
. "$(dirname "$0")/quoboard_window.sh"

# Wider than 4:3, so that the picture sits between bars left and right.
xdotool windowsize --sync "$win" 1200 600
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$win")"
W=$WIDTH
H=$HEIGHT

click_screen() {
    read -r wx wy <<<"$(window_point "$1" "$2")"
    xdotool mousemove --window "$win" --sync "$wx" "$wy"
    sleep 0.1
    xdotool click 1
    sleep 0.3
}

# Esc takes the title away; Ins selects brush entry 1 and paints the cursor
# cell (top row, first column) with it.
xdotool key --delay 60 Escape Insert
sleep 0.3
# Value column entry 5 (x 280..304, y 74..87), then the pad of the top row's
# third cell (x 68..91, y 28..39).
click_screen 290 80
click_screen 78 34
# Move the pointer off the board, so that the picture is plain.
read -r wx wy <<<"$(window_point 240 150)"
xdotool mousemove --window "$win" --sync "$wx" "$wy"
sleep 0.3
if command -v import >/dev/null; then
    import -window "$win" "$work/edited.png" || fail "no screenshot"
fi

# The title names the board and marks the unsaved changes.
title=$(xdotool getwindowname "$win")
[ "$title" = "untitled* - quoboard" ] || fail "title before the save: '$title'"

xdotool key --delay 60 a w i n 1 Return
for _ in $(seq 50); do
    [ -s "$work/run/dat/win1" ] && break
    sleep 0.1
done
[ -s "$work/run/dat/win1" ] || fail "nothing saved as dat/win1"
sleep 0.3
title=$(xdotool getwindowname "$win")
[ "$title" = "win1 - quoboard" ] || fail "title after the save: '$title'"

# The default board with two cells changed.
quit_expecting_win1 "1 0 0" "1 8 0" "5 0 0" "1 8 0" "1 8 0" "1 8 0" "1 8 0"
[ "$(stat -c %s "$work/run/dat/win1")" = 733 ] || fail "dat/win1 is not 733 bytes"

printf 'Mouse detected. Type=3.\nLoaded Sprite File.\n' >"$work/expected-out"
cmp -s "$work/expected-out" "$work/out.txt" || { fail "unexpected output"; cat "$work/out.txt"; }

if [ "$failures" -ne 0 ]; then
    cat "$work/err.txt"
    exit 1
fi
echo "window test passed; files in $work"
