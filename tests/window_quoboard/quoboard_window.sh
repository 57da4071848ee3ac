# Sourced (bash) by the quoboard window tests, with the arguments
#   PATH/TO/quoboard PATH/TO/default.pix [WORK_DIR]
# Starts Xvfb, copies the sheet to WORK_DIR/run/default.pix beside an empty
# dat/, starts quoboard there and waits for its window: sets program, work
# and win, and defines quit_expecting_win1 (fail comes from xvfb.sh). Its output goes to WORK_DIR/out.txt
# and err.txt.
set -u

program=$1
sheet=$2
work=${3:-$(mktemp -d)}
rm -rf "$work"
mkdir -p "$work/run/dat"
cp "$sheet" "$work/run/default.pix"

. "$(dirname "${BASH_SOURCE[0]}")/../window/xvfb.sh"
start_xvfb "$work" 1600x1200x24 -br || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
unset QUOBBLE_NO_MOUSE

launch_program "$work/run" "$work/out.txt" "$work/err.txt" ' - quoboard$' "$program" ||
    { echo "FAIL: no window titled ... - quoboard"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
sleep 0.3

# quit_expecting_win1 CELL1 ... CELL7
# Q and n end quoboard; dat/win1 must then hold the default board whose
# first line holds the given cells.
quit_expecting_win1() {
    xdotool key --delay 60 q n
    if ! await_program_end 100; then
        fail "quoboard did not end on Q, n"
    elif [ "$program_status" -ne 0 ]; then
        fail "quoboard ended with status $program_status"
    fi
    . "$(dirname "${BASH_SOURCE[0]}")/default_board.sh"
    default_board_with_first_line "$@" >"$work/expected"
    if ! cmp -s "$work/expected" "$work/run/dat/win1"; then
        fail "dat/win1 differs from the expected board"
        echo "--- expected"; od -c "$work/expected" | head -8
        echo "--- saved"; od -c "$work/run/dat/win1" | head -8
    fi
}
