#!/usr/bin/env bash
# How much processor an idle program takes: starts it in its own Xvfb,
# leaves it alone, and prints the CPU it used as a share of one core.
#
# usage: bench/idle_cpu.sh [-s SECONDS] [-w WARMUP] [-k KEYS] [-g WxH] [-f] COMMAND [ARGS...]
#   -s  how long to measure (default 5 seconds)
#   -w  how long to let it start up before measuring (default 1 second)
#   -k  keys (xdotool names) typed into its window after the start-up, to
#       measure it left alone at something: -k v plays quopix's preview
#   -g  the size of the X screen (default 1280x1024)
#   -f  the window fills the screen, as full screen does (there is no window
#       manager to ask for full screen itself)
# example: bench/idle_cpu.sh -s 10 build/tests/window/key_probe --wait
set -u

seconds=5
warmup=1
keys=
screen=1280x1024
fill=
while getopts "s:w:k:g:f" opt; do
    case $opt in
        s) seconds=$OPTARG ;;
        w) warmup=$OPTARG ;;
        k) keys=$OPTARG ;;
        g) screen=$OPTARG ;;
        f) fill=1 ;;
        *) sed -n '4,13p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '4,13p' "$0"; exit 2; }
command -v Xvfb >/dev/null || { echo "idle_cpu: Xvfb is not installed" >&2; exit 2; }

. "$(dirname "$0")/../tests/window/xvfb.sh"
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb "$work" "${screen}x24" || { echo "idle_cpu: Xvfb did not start" >&2; exit 1; }

"$@" >"$work/out" 2>&1 </dev/null &
program_pid=$!

# utime + stime of the whole process, in clock ticks. The command name in
# field 2 may hold spaces, so count fields after its closing parenthesis.
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$program_pid/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    set -- $stat
    echo $((${12} + ${13}))
}
now() { date +%s.%N; }

sleep "$warmup"
if [ -n "$keys$fill" ]; then
    await_window . || { echo "idle_cpu: no window to type into" >&2; exit 1; }
fi
if [ -n "$fill" ]; then
    xdotool windowmove --sync "$win" 0 0 windowsize --sync "$win" "${screen%x*}" "${screen#*x}"
    sleep 0.5
fi
if [ -n "$keys" ]; then
    # shellcheck disable=SC2086 # one word a key
    xdotool key --window "$win" --delay 50 $keys
    sleep 0.5
fi
t0=$(now)
c0=$(cpu_ticks) || { echo "idle_cpu: '$*' ended during start-up:" >&2; cat "$work/out" >&2; exit 1; }
sleep "$seconds"
c1=$(cpu_ticks) || { echo "idle_cpu: '$*' ended while measured:" >&2; cat "$work/out" >&2; exit 1; }
t1=$(now)

awk -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" -v t0="$t0" -v t1="$t1" -v cmd="$*" \
    -v keys="${keys:+ after keys $keys}${fill:+, filling a $screen screen}" \
    'BEGIN { s = t1 - t0; printf "idle CPU: %.1f%% of one core (%.2f s of CPU in %.1f s) for %s%s\n", 100 * c / hz / s, c / hz, s, cmd, keys }'
