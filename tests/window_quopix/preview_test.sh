#!/usr/bin/env bash
# quopix in a window: on a copy of the shipped sheet, go to "Player 1 (kill)"
# (eight frames), start the preview with V and take screenshots at known
# times. Each screenshot's preview must show one of the sprite's frames (as
# the frame strip above it shows them), the frames must follow each other at
# about eight a second, and nothing else on the screen may change; V again
# must leave the preview area black. Q then ends without a question.
#
# usage: preview_test.sh PATH/TO/quopix PATH/TO/default.pix [WORK_DIR]
. "$(dirname "$0")/quopix_window.sh"

# region_signature SHOT SX SY WIDTH HEIGHT: a signature of the screen area
# (SX, SY) WIDTH x HEIGHT in the screenshot, sampled down to one sample per
# pixel of a frame (24 x 14), so that the preview (three times magnified)
# and a frame of the strip (real size) compare alike.
region_signature() {
    local shot=$1 pw ph px py
    read -r pw ph px py <<<"$(picture_rect "$W" "$H")"
    local crop
    crop=$(awk -v sx="$2" -v sy="$3" -v w="$4" -v h="$5" -v pw="$pw" -v ph="$ph" -v px="$px" -v py="$py" \
        'BEGIN { x0 = px + sx * pw / 320; y0 = py + sy * ph / 200;
                 x1 = px + (sx + w) * pw / 320; y1 = py + (sy + h) * ph / 200;
                 printf "%dx%d+%d+%d", x1 - x0, y1 - y0, x0 + 0.5, y0 + 0.5 }')
    convert "$shot" -crop "$crop" +repage -sample '24x14!' -format '%#' info:
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The pointer away from everything, then to "Player 1 (kill)".
read -r sx sy <<<"$(window_point 150 120)"
xdotool mousemove --window "$win" --sync "$sx" "$sy"
xdotool key --window "$win" --delay 20 $(printf 'Prior %.0s' $(seq 33))
sleep 0.5
import -window "$win" "$work/still.png" || fail "no screenshot before V"

# The frames as the strip shows them: frame i at (25 i, 55).
declare -A frame_of
for i in $(seq 0 7); do
    frame_of[$(region_signature "$work/still.png" $((25 * i)) 55 24 14)]=$i
done
[ "${#frame_of[@]}" -eq 8 ] || fail "the strip does not show eight different frames"
rest=$(region_signature "$work/still.png" 0 0 96 56)

xdotool key --window "$win" v
sleep 0.3
shown=()
starts=()
ends=()
for n in $(seq 0 5); do
    starts+=($(now_ms))
    import -window "$win" "$work/playing-$n.png" || fail "no screenshot $n"
    ends+=($(now_ms))
    sig=$(region_signature "$work/playing-$n.png" 0 74 72 42)
    frame=${frame_of[$sig]:-none}
    [ "$frame" != none ] || fail "screenshot $n: the preview shows none of the sprite's frames"
    shown+=("$frame")
    [ "$(region_signature "$work/playing-$n.png" 0 0 96 56)" = "$rest" ] || fail "screenshot $n: the magnified frame changed"
    sleep 0.2
done
echo "frames shown: ${shown[*]}; screenshots from ${starts[*]} to ${ends[*]} ms"

# A screenshot is taken at some moment while import runs, so between two of
# them at least (start - end before) and at most (end - start before)
# milliseconds passed: at eight frames a second the preview must have moved
# on by a number of frames in that range (counted round the eight).
moved=0
for n in $(seq 1 5); do
    a=${shown[$((n - 1))]} b=${shown[$n]}
    { [ "$a" = none ] || [ "$b" = none ]; } && continue
    step=$(((b - a + 8) % 8))
    least=$(((starts[n] - ends[n - 1]) * 8 / 1000))
    most=$((((ends[n] - starts[n - 1]) * 8 + 999) / 1000))
    fits=0
    for k in $(seq "$least" "$most"); do
        [ $((k % 8)) -eq "$step" ] && fits=1
    done
    [ "$fits" -eq 1 ] || fail "screenshots $((n - 1)) and $n: the preview moved $step frames in $least to $most frame times"
    [ "$step" -ne 0 ] && moved=$((moved + 1))
done
[ "$moved" -ge 1 ] || fail "the preview never moved: ${shown[*]}"

xdotool key --window "$win" v
sleep 0.4
import -window "$win" "$work/stopped.png" || fail "no screenshot after V"
read -r x0 y0 <<<"$(window_point 0 74)"
read -r x1 y1 <<<"$(window_point 71 115)"
colours=$(convert "$work/stopped.png" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -unique-colors -format '%k' info:)
[ "$colours" = 1 ] || fail "after V the preview area still shows something ($colours colours)"

xdotool key --window "$win" q
if ! await_program_end 50; then
    fail "quopix did not end on Q"
elif [ "$program_status" -ne 0 ]; then
    fail "quopix ended with status $program_status"
fi

finish
