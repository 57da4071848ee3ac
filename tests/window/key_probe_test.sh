#!/usr/bin/env bash
# The window backend in a real X server: keys typed with xdotool arrive as
# the right KeyCodes, clicks land on the pixel under the pointer at two
# window sizes, Alt+Enter is no key, and screenshots show the picture 4:3
# between black bars.
#
# usage: key_probe_test.sh PATH/TO/key_probe [WORK_DIR]
set -u

probe=$1
work=${2:-$(mktemp -d)}
mkdir -p "$work"
rm -f "$work"/*.png "$work"/probe.out "$work"/probe.err

. "$(dirname "$0")/xvfb.sh"
start_xvfb "$work" 1600x1200x24 -br || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
# In a sanitizer build the X11 drivers that SDL loads and unloads leave
# leaks that can't be told apart; our own code's leaks are the unit tests'.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

launch_program "$work" "$work/probe.out" "$work/probe.err" '^key_probe$' "$probe" ||
    { echo "FAIL: no window titled key_probe"; cat "$work/probe.out" "$work/probe.err"; exit 1; }

# Wait until the output has N lines matching PATTERN (or give up).
wait_lines() {
    local pattern=$1 n=$2
    for _ in $(seq 100); do
        [ "$(grep -c -- "$pattern" "$work/probe.out")" -ge "$n" ] && return 0
        sleep 0.1
    done
    return 1
}

wait_lines '^ready$' 1 || { echo "FAIL: the probe did not start"; cat "$work/probe.out" "$work/probe.err"; exit 1; }

# ---- keys -------------------------------------------------------------------
xdotool key --delay 30 Up shift+h h F9 Insert Next
wait_lines '^key ' 6 || fail "keys did not all arrive"
keys=$(grep '^key ' "$work/probe.out" | tr '\n' ' ')
[ "$keys" = "key 328 key 72 key 104 key 323 key 338 key 337 " ] ||
    fail "keys read as '$keys', expected Up 328, H 72, h 104, F9 323, Ins 338, PgDn 337"

# A held key repeats.
before=$(grep -c '^key 336$' "$work/probe.out")
xdotool keydown Down
sleep 1.2
xdotool keyup Down
sleep 0.3
after=$(grep -c '^key 336$' "$work/probe.out")
[ $((after - before)) -ge 3 ] || fail "holding Down gave $((after - before)) keys, expected repeats"

# ---- picture and pointer at a window size ----------------------------------
# Click at the window position that shows screen pixel (sx, sy) and expect
# the press at (ex, ey); with wx given, click there instead.
click_expect() {
    local sx=$1 sy=$2 ex=$3 ey=$4 wx=${5:-} wy=${6:-}
    [ -n "$wx" ] || read -r wx wy <<<"$(window_point "$sx" "$sy")"
    local n
    n=$(grep -c '^press ' "$work/probe.out")
    xdotool mousemove --window "$win" --sync "$wx" "$wy" click 1
    wait_lines '^press ' $((n + 1)) || { fail "click at window ($wx, $wy) not seen"; return; }
    local got
    got=$(grep '^press ' "$work/probe.out" | tail -n1)
    [ "$got" = "press 0 $ex $ey count 1" ] ||
        fail "${W}x$H: click at window ($wx, $wy) gave '$got', expected screen ($ex, $ey)"
}

# The lit part of the screenshot must be the picture's rectangle.
check_screenshot() {
    local name=$1
    read -r pw ph px py <<<"$(picture_rect "$W" "$H")"
    import -window "$win" "$work/$name.png" || { fail "no screenshot"; return; }
    local size lit
    size=$(convert "$work/$name.png" -format '%wx%h' info:)
    [ "$size" = "${W}x$H" ] || fail "$name: screenshot is $size, window ${W}x$H"
    # A black border first, so that trimming takes black as the background
    # whatever colour the picture's corners have; it shifts offsets by one.
    lit=$(convert "$work/$name.png" -bordercolor black -border 1 -format '%@' info:)
    [ "$lit" = "${pw}x${ph}+$((px + 1))+$((py + 1))" ] || fail "$name: picture shown at $lit, expected ${pw}x${ph}+${px}+${py}"
    [ $((pw * 3)) -eq $((ph * 4)) ] || fail "$name: picture ${pw}x$ph is not 4:3"
}

window_size() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    W=$WIDTH
    H=$HEIGHT
}

window_size
[ "$W $H" = "960 720" ] || fail "window opened at ${W}x$H, expected 960x720"
click_expect 100 50 100 50
click_expect 319 199 319 199
click_expect 0 0 0 0
check_screenshot window-960x720

# Wider than 4:3: bars left and right.
xdotool windowsize --sync "$win" 1200 600
sleep 0.5
window_size
[ "$W $H" = "1200 600" ] || fail "window resized to ${W}x$H, expected 1200x600"
click_expect 160 100 160 100
click_expect 37 150 37 150
click_expect 0 0 0 100 60 300   # on the left bar: the left edge
check_screenshot window-1200x600

# Taller than 4:3: bars above and below.
xdotool windowsize --sync "$win" 640 700
sleep 0.5
window_size
click_expect 200 20 200 20
check_screenshot window-640x700

# ---- the end ------------------------------------------------------------------
# Alt+Enter is the window's key, never the program's. (Xvfb has no window
# manager to make the window full screen, so it comes last.)
xdotool key --delay 30 alt+Return Escape
wait_lines '^key 27$' 1 || fail "Esc did not arrive"
last_keys=$(grep '^key ' "$work/probe.out" | tail -n2 | tr '\n' ' ')
[ "$last_keys" = "key 336 key 27 " ] || fail "Alt+Enter reached the program: last keys '$last_keys'"
if ! await_program_end 50; then
    fail "the probe did not end on Esc"
elif [ "$program_status" -ne 0 ]; then
    fail "the probe ended with status $program_status"
fi

if [ "$failures" -ne 0 ]; then
    echo "--- probe output"
    cat "$work/probe.out" "$work/probe.err"
    exit 1
fi
echo "window test passed; screenshots in $work"
