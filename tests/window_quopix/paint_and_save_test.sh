#!/usr/bin/env bash
# quopix in a window: on a copy of the shipped sheet, pick a colour from the
# palette, paint one pixel, save with S and quit with Q. The saved sheet must
# differ from the copy in that one byte (and in nothing the load rule does
# not explain), and a screenshot must show the picked colour in the swatch.
#
# usage: paint_and_save_test.sh PATH/TO/quopix PATH/TO/default.pix [WORK_DIR]
set -u

quopix=$1
shipped=$2
work=${3:-$(mktemp -d)}
mkdir -p "$work"
rm -f "$work"/*.png "$work"/*.pix "$work"/quopix.out "$work"/quopix.err

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

xvfb_pid=
quopix_pid=
cleanup() {
    [ -n "$quopix_pid" ] && kill "$quopix_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -br >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY QUOBBLE_NO_MOUSE

cp "$shipped" "$work/sheet.pix"
cd "$work" || exit 1
"$quopix" sheet.pix >"$work/quopix.out" 2>"$work/quopix.err" &
quopix_pid=$!

win=$(timeout 10 xdotool search --sync --name '^quopix$' | head -n1)
[ -n "$win" ] || { echo "FAIL: no window titled quopix"; cat "$work/quopix.out" "$work/quopix.err"; exit 1; }
xdotool windowfocus --sync "$win"
sleep 0.3

eval "$(xdotool getwindowgeometry --shell "$win")"
W=$WIDTH
H=$HEIGHT
[ "$W $H" = "960 720" ] || fail "window opened at ${W}x$H, expected 960x720"

# The window position showing the middle of screen pixel (sx, sy): the
# picture is 4:3, as large as fits, centred between black bars.
window_point() {
    local sx=$1 sy=$2 pw ph px py
    if [ $((W * 3)) -le $((H * 4)) ]; then
        pw=$W; ph=$((W * 3 / 4))
    else
        ph=$H; pw=$((H * 4 / 3))
    fi
    px=$(((W - pw) / 2)); py=$(((H - ph) / 2))
    awk -v sx="$sx" -v sy="$sy" -v px="$px" -v py="$py" -v pw="$pw" -v ph="$ph" \
        'BEGIN { print int(px + (sx + 0.5) * pw / 320), int(py + (sy + 0.5) * ph / 200) }'
}

click_screen() {
    local wx wy
    read -r wx wy <<<"$(window_point "$1" "$2")"
    xdotool mousemove --window "$win" --sync "$wx" "$wy"
    sleep 0.2
    xdotool click 1
    sleep 0.3
}

# Palette cell 170 (magenta, shade 10): column 2, row 21 of 12 x 5 cells
# from (200, 0). Then the magnified pixel (5, 3) of frame 0, drawn at
# (20, 12) .. (22, 14).
colour=170
click_screen $((200 + 12 * (colour % 8) + 6)) $((5 * (colour / 8) + 2))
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
for _ in $(seq 50); do
    kill -0 "$quopix_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$quopix_pid" 2>/dev/null; then
    fail "quopix did not end on Q after saving"
else
    wait "$quopix_pid"
    status=$?
    quopix_pid=
    [ "$status" -eq 0 ] || fail "quopix ended with status $status"
fi

# Byte 24 * 3 + 5 of frame 0 (offset 77, numbered 78 by cmp) became 170
# (octal 252). Any other difference may only be the load rule turning a
# shade-0 byte (a multiple of 32) into 0.
[ "$(stat -c %s sheet.pix)" -eq 40320 ] || fail "saved sheet has $(stat -c %s sheet.pix) bytes"
diffs=$(cmp -l "$shipped" sheet.pix)
echo "$diffs" | grep -qx ' *78 *[0-7]* *252' || fail "pixel (5, 3) of frame 0 was not saved as 170: $diffs"
others=$(echo "$diffs" | awk 'NF == 3 && $1 != 78 && !($3 == 0 && $2 ~ /^(40|100|140|200|240|300|340)$/)')
[ -z "$others" ] || fail "other bytes changed: $others"

if [ "$failures" -ne 0 ]; then
    echo "--- quopix output"
    cat "$work/quopix.out" "$work/quopix.err"
    exit 1
fi
echo "window test passed; screenshot in $work/painted.png"
