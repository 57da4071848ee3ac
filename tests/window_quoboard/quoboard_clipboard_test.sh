#!/usr/bin/env bash
# quoboard in a real window shares its rows through the X clipboard: B, Up
# and C put the two lowest rows there as the board file's lines (read back
# with xclip); text put there by xclip, as a text editor would (Unix line
# ends), pastes as rows with V below the cursor row; S saves the board.
#
# usage: quoboard_clipboard_test.sh PATH/TO/quoboard PATH/TO/default.pix [WORK_DIR]
set -u

program=$1
sheet=$2
work=${3:-$(mktemp -d)}
rm -rf "$work"
mkdir -p "$work/run/dat"
cp "$sheet" "$work/run/default.pix"

. "$(dirname "$0")/../window/xvfb.sh"
. "$(dirname "$0")/default_board.sh"
start_xvfb "$work" 1024x768x24 -br || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
unset QUOBBLE_NO_MOUSE
command -v xclip >/dev/null || { echo "FAIL: no xclip (scripts/setup.sh installs it)"; exit 1; }

# The xclip that holds the clipboard's text until someone takes it over.
xclip_pid=
tidy() {
    [ -n "$xclip_pid" ] && kill "$xclip_pid" 2>/dev/null
    stop_xvfb
}
trap tidy EXIT

# Rows unlike each other and unlike their mirror images; row n is line n
# counted from the file's end.
row1=$(board_line "1 0 0" "2 8 1" "3 0 0" "4 0 0" "5 8 0" "6 0 0" "7 0 0")
row2=$(board_line "9 8 0" "8 0 2" "7 0 0" "0 0 0" "5 0 0" "4 8 0" "3 0 0")
row3=$(board_line "2 0 0" "2 0 0" "2 8 3" "2 0 0" "1 0 0" "1 0 0" "1 0 0")
text1=$(board_line "4 8 4" "4 0 0" "0 0 0" "6 0 0" "6 8 0" "6 0 0" "1 0 5")
text2=$(board_line "3 0 0" "1 8 0" "3 0 0" "1 0 0" "3 0 0" "1 0 0" "3 8 0")
printf '%s\r\n%s\r\n%s' "$row3" "$row2" "$row1" >"$work/run/dat/rows"

launch_program "$work/run" "$work/out.txt" "$work/err.txt" ' - quoboard$' "$program" rows ||
    { echo "FAIL: no window titled ... - quoboard"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
sleep 0.3

# The board opens with the cursor on its first row: rows 1 and 2 copied.
xdotool key --delay 60 Escape b Up c
sleep 0.5
timeout 10 xclip -o -selection clipboard >"$work/copied" 2>"$work/xclip-err.txt" ||
    fail "xclip could not read the clipboard: $(cat "$work/xclip-err.txt")"
printf '%s\r\n%s' "$row2" "$row1" >"$work/expected-copied"
if ! cmp -s "$work/expected-copied" "$work/copied"; then
    fail "the X clipboard does not hold rows 2 and 1 as the file's lines"
    echo "--- expected"; od -c "$work/expected-copied" | head -8
    echo "--- clipboard"; od -c "$work/copied" | head -8
fi

# Text from elsewhere, with Unix line ends; the cursor is on row 2.
printf '%s\n%s' "$text1" "$text2" >"$work/text"
xclip -quiet -selection clipboard -i "$work/text" 2>/dev/null &
xclip_pid=$!
sleep 0.5
xdotool key --delay 60 v s
for _ in $(seq 50); do
    [ "$(stat -c %s "$work/run/dat/rows")" -gt 200 ] && break
    sleep 0.1
done
xdotool key --delay 60 q n
if ! await_program_end 100; then
    fail "quoboard did not end on Q, n"
elif [ "$program_status" -ne 0 ]; then
    fail "quoboard ended with status $program_status"
fi
printf '%s\r\n%s\r\n%s\r\n%s\r\n%s' "$row3" "$row2" "$text1" "$text2" "$row1" >"$work/expected"
if ! cmp -s "$work/expected" "$work/run/dat/rows"; then
    fail "dat/rows is not the board with the text's rows pasted below row 2"
    echo "--- expected"; od -c "$work/expected" | head -12
    echo "--- saved"; od -c "$work/run/dat/rows" | head -12
fi

if [ "$failures" -ne 0 ]; then
    cat "$work/err.txt"
    exit 1
fi
echo "window test passed; files in $work"
