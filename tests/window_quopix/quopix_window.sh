# Sourced (bash) by the quopix window tests, with the arguments
#   PATH/TO/quopix PATH/TO/default.pix [WORK_DIR]
# Starts Xvfb, copies the shipped sheet to WORK_DIR/sheet.pix, starts quopix
# on it in WORK_DIR and waits for its window: sets quopix, shipped, work,
# win, W and H, and defines click_screen, pick_color, pixel_shown, save_as
# and finish (fail comes from xvfb.sh).
set -u

quopix=$1
shipped=$2
work=${3:-$(mktemp -d)}
mkdir -p "$work"
rm -rf "$work"/*.png "$work"/*.pix "$work"/quopix.out "$work"/quopix.err

. "$(dirname "${BASH_SOURCE[0]}")/../window/xvfb.sh"
start_xvfb "$work" 1280x1024x24 -br || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
unset QUOBBLE_NO_MOUSE

cp "$shipped" "$work/sheet.pix"
cd "$work" || exit 1
launch_program "$work" "$work/quopix.out" "$work/quopix.err" ' - quopix$' "$quopix" sheet.pix ||
    { echo "FAIL: no window titled ... - quopix"; cat "$work/quopix.out" "$work/quopix.err"; exit 1; }
sleep 0.3

eval "$(xdotool getwindowgeometry --shell "$win")"
W=$WIDTH
H=$HEIGHT

# click_screen SX SY: a left click on screen pixel (SX, SY).
click_screen() {
    local wx wy
    read -r wx wy <<<"$(window_point "$1" "$2")"
    xdotool mousemove --window "$win" --sync "$wx" "$wy"
    sleep 0.2
    xdotool click 1
    sleep 0.3
}

# Palette cell 170 (magenta, shade 10): column 2, row 21 of 12 x 5 cells
# from (200, 0).
colour=170
pick_color() {
    click_screen $((200 + 12 * (colour % 8) + 6)) $((5 * (colour / 8) + 2))
}

# The colour the magnified pixel (5, 3) of frame 0 shows, from a screenshot
# taken with the pointer away from it.
pixel_shown() {
    local sx sy
    read -r sx sy <<<"$(window_point 150 120)"
    xdotool mousemove --window "$win" --sync "$sx" "$sy"
    sleep 0.3
    import -window "$win" "$work/$1.png" || fail "no screenshot $1"
    read -r sx sy <<<"$(window_point 21 13)"
    convert "$work/$1.png" -format "%[pixel:p{$sx,$sy}]" info:
}

save_as() {
    xdotool key --window "$win" --delay 80 a
    xdotool type --window "$win" --delay 80 "$1"
    xdotool key --window "$win" --delay 80 Return
    for _ in $(seq 50); do
        [ -s "$work/$1" ] && break
        sleep 0.1
    done
    [ -s "$work/$1" ] || fail "nothing saved as $1"
}

# Prints what quopix wrote, and fails the script when anything failed.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "--- quopix output"
        cat "$work/quopix.out" "$work/quopix.err"
        exit 1
    fi
    echo "window test passed; screenshots in $work"
}
