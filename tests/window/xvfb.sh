# Sourced (bash) by the scripts that run a program in an X server of their
# own: the window tests and bench/idle_cpu.sh.
#
#   . path/to/tests/window/xvfb.sh
#   start_xvfb "$work" 1600x1200x24 -br || { echo "Xvfb did not start"; exit 1; }
#   launch_program "$work" "$work/out" "$work/err" ' - quoboard$' "$program" || fail "no window"
#   ... drive it (its window is $win), clicking at "$(window_point SX SY)" ...
#   await_program_end 50 && [ "$program_status" -eq 0 ] || fail "..."
#
# On exit the program (program_pid) and the server are ended. A script with
# more to tidy sets its own trap and calls stop_xvfb from it.

xvfb_pid=
xvfb_display=
xvfb_why=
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

# note MESSAGE: a line in the test's log about the X server, not a failure.
note() { echo "xvfb.sh: $*"; }

# start_xvfb WORK_DIR SCREEN [XVFB_ARGS...]
# Starts Xvfb with one screen of SCREEN (WxHxDEPTH), its log in
# WORK_DIR/xvfb.log, on a display number of this test's own (no other test
# gets it, nor the number a server that is going away still holds), and
# points DISPLAY at it once the display answers. A start that does not
# answer within 20 seconds (the number was taken meanwhile, the server
# ended, the host refused) is tried once more on another number, and the
# log says so; fails when that does not answer either.
start_xvfb() {
    local work=$1 screen=$2 attempt
    shift 2
    : >"$work/xvfb.log"
    for attempt in 1 2; do
        if launch_xvfb "$work" "$screen" "$@"; then
            export DISPLAY=":$xvfb_display"
            unset SDL_VIDEODRIVER WAYLAND_DISPLAY
            return 0
        fi
        [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
        if [ "$attempt" -eq 1 ]; then
            note "display :$xvfb_display did not answer ($xvfb_why); starting Xvfb once more"
        else
            note "display :$xvfb_display did not answer either ($xvfb_why)"
        fi
    done
    return 1
}

# A display number nobody has: none of the server lock files or sockets
# that servers leave while running or going away, picked at random from a
# wide range so that tests starting at the same moment get different ones.
free_display() {
    local n
    while :; do
        n=$((1000 + (RANDOM * 32768 + RANDOM) % 30000))
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
    done
    echo "$n"
}

# display_answers: a client can talk to the server at DISPLAY.
display_answers() {
    if command -v xdpyinfo >/dev/null; then
        xdpyinfo >/dev/null 2>&1
    else
        xdotool getdisplaygeometry >/dev/null 2>&1
    fi
}

# launch_xvfb WORK_DIR SCREEN [XVFB_ARGS...]: one try; sets xvfb_pid and
# xvfb_display, and xvfb_why when the display does not answer.
launch_xvfb() {
    local work=$1 screen=$2
    shift 2
    xvfb_display=$(free_display)
    # -noreset: when its last client goes (a program ending, the probe
    # below) the server stays as it is; one that resets meanwhile refuses
    # the next program's connection.
    Xvfb ":$xvfb_display" -screen 0 "$screen" -nolisten tcp -noreset "$@" >>"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            xvfb_why="the server ended: $(tail -n1 "$work/xvfb.log")"
            return 1
        fi
        DISPLAY=":$xvfb_display" display_answers && return 0
        sleep 0.1
    done
    xvfb_why="no answer within 20 seconds"
    return 1
}

# launch_program DIR OUT ERR PATTERN PROGRAM [ARGS...]
# Starts the program in DIR, its output in OUT and ERR, waits for its
# window (await_window PATTERN) and gives it the keyboard focus; sets
# program_pid and win. A program that ends saying it cannot open a window,
# on a display that answered, met the server's refusal, not a fault of its
# own: it is started once more, and the log says so. Fails when there is no
# window to focus.
launch_program() {
    local dir=$1 out=$2 err=$3 pattern=$4 attempt
    shift 4
    for attempt in 1 2; do
        (cd "$dir" && exec "$@") >"$out" 2>"$err" &
        program_pid=$!
        if await_window "$pattern"; then
            xdotool windowfocus --sync "$win" && return 0
            note "window $win went away before it had the focus; looking again"
            await_window "$pattern" && xdotool windowfocus --sync "$win"
            return
        fi
        kill -0 "$program_pid" 2>/dev/null && return 1
        wait "$program_pid"
        program_pid=
        grep -qs "cannot open a window" "$out" "$err" || return 1
        [ "$attempt" -eq 1 ] &&
            note "the display refused $1 a window ($(grep -hs "cannot open a window" "$out" "$err" | head -n1)); starting it once more"
    done
    return 1
}

# await_window PATTERN
# Waits up to 20 seconds for the window of the program (program_pid) whose
# title matches PATTERN (an extended regular expression), shown on the
# screen, and sets win to it. Both must hold (--all: xdotool's default is
# either, which finds SDL's short-lived untitled windows by the program, and
# the window of a program that ended before by its title). The window
# counts once two looks a moment apart find it alone: one found as it goes
# away would take the test's keys and clicks with it. Looks again and
# again: a search that meets a window going away ends with an X error
# instead of waiting.
await_window() {
    local found seen=
    win=
    for _ in $(seq 80); do
        found=$(xdotool search --all --onlyvisible --pid "$program_pid" --name "$1" 2>/dev/null)
        if [ -n "$found" ] && [ "$found" = "$seen" ] && [ "$(wc -l <<<"$found")" -eq 1 ]; then
            win=$found
            return 0
        fi
        seen=$found
        kill -0 "$program_pid" 2>/dev/null || return 1
        sleep 0.25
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

# screen_colour SX SY NAME
# The colour the window $win (of size $W x $H) shows at screen pixel
# (SX, SY) now, from a screenshot kept as $work/NAME.png.
screen_colour() {
    local sx sy
    import -window "$win" "$work/$3.png" || fail "no screenshot $3"
    read -r sx sy <<<"$(window_point "$1" "$2")"
    convert "$work/$3.png" -format "%[pixel:p{$sx,$sy}]" info:
}

# Milliseconds of the clock, for steps that must come within a time.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
