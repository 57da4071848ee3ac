# Sourced (bash) by the scripts that run a program in an X server of their
# own: the window tests and bench/idle_cpu.sh.
#
#   . path/to/tests/window/xvfb.sh
#   start_xvfb "$work" 1600x1200x24 -br || { echo "Xvfb did not start"; exit 1; }
#   "$program" & program_pid=$!
#   ... drive it, clicking at "$(window_point SX SY)" ...
#   await_program_end 50 && [ "$program_status" -eq 0 ] || fail "..."
#
# On exit the program (program_pid) and the server are ended. A script with
# more to tidy sets its own trap and calls stop_xvfb from it.

xvfb_pid=
program_pid=

# fail MESSAGE: reports one failed check; the script ends with status 1 when
# failures is not 0.
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

stop_xvfb() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap stop_xvfb EXIT

# start_xvfb WORK_DIR SCREEN [XVFB_ARGS...]
# Starts Xvfb with one screen of SCREEN (WxHxDEPTH), its log in
# WORK_DIR/xvfb.log, and points DISPLAY at it once it is up; fails when it
# does not come up within ten seconds. Xvfb picks a free display itself:
# other runs may hold some.
start_xvfb() {
    local work=$1 screen=$2
    shift 2
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || return 1
    export DISPLAY=":$(head -n1 "$work/display")"
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY
}

# await_window PATTERN
# Waits up to ten seconds for a window of the program (program_pid) whose
# title matches PATTERN (an extended regular expression) and sets win to it;
# a window of a program that ended before may still be going away. Looks
# again and again: a search that meets a window going away (SDL makes
# short-lived ones while it starts) ends with an X error instead of waiting.
await_window() {
    win=
    for _ in $(seq 50); do
        win=$(xdotool search --pid "$program_pid" --name "$1" 2>/dev/null | head -n1)
        [ -n "$win" ] && return 0
        kill -0 "$program_pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

# await_program_end TENTHS
# Waits up to TENTHS tenths of a second for the program to end by itself;
# then sets program_status to its exit status. Fails while it still runs.
await_program_end() {
    for _ in $(seq "$1"); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$program_pid" 2>/dev/null && return 1
    wait "$program_pid"
    program_status=$?
    program_pid=
}

# Where the window backend shows the 320 x 200 picture: 4:3, as large as
# fits in a W x H window, centred between black bars. Prints
# "width height x y".
picture_rect() {
    local w=$1 h=$2 pw ph
    if [ $((w * 3)) -le $((h * 4)) ]; then
        pw=$w; ph=$((w * 3 / 4))
    else
        ph=$h; pw=$((h * 4 / 3))
    fi
    echo "$pw $ph $(((w - pw) / 2)) $(((h - ph) / 2))"
}

# window_point SX SY
# The position in the window (of size $W x $H) that shows the middle of
# screen pixel (SX, SY). Prints "x y".
window_point() {
    local pw ph px py
    read -r pw ph px py <<<"$(picture_rect "$W" "$H")"
    awk -v sx="$1" -v sy="$2" -v pw="$pw" -v ph="$ph" -v px="$px" -v py="$py" \
        'BEGIN { print int(px + (sx + 0.5) * pw / 320), int(py + (sy + 0.5) * ph / 200) }'
}
