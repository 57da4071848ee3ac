#!/usr/bin/env bash
# What a newcomer waits for: in a fresh copy of the tree (packages already
# installed), the time from `bash scripts/run-quoboard.sh level1` to the
# board's window on the screen, with the CPU time the run took (the build,
# nearly all of it), then the same for a second run. The window shows on an
# Xvfb of the bench's own; Q N ends each run once its window is there.
#
# usage: bench/first_run.sh [SOURCE_DIR]     (default: this tree)
set -u
source=$(cd "${1:-$(dirname "$0")/..}" && pwd)
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
    { echo "first_run: needs Xvfb and xdotool" >&2; exit 2; }

. "$source/tests/window/xvfb.sh"
. "$source/tests/run_scripts/fresh_tree.sh"
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
fresh_tree "$source" "$work/tree"
start_xvfb "$work" 1280x1024x24 || { echo "first_run: Xvfb did not start" >&2; exit 1; }

# timed_run NAME: prints the seconds to the window and the run's CPU time.
timed_run() {
    local name=$1 start now found=
    start=$(date +%s.%N)
    ( TIMEFORMAT='%U %S'; time bash "$work/tree/scripts/run-quoboard.sh" level1 >"$work/$name.out" 2>&1 ) \
        2>"$work/$name.cpu" </dev/null &
    local runner=$!
    for _ in $(seq 6000); do
        found=$(xdotool search --onlyvisible --name '^level1 - quoboard$' 2>/dev/null | head -n1)
        [ -n "$found" ] && break
        kill -0 "$runner" 2>/dev/null || break
        sleep 0.05
    done
    now=$(date +%s.%N)
    if [ -z "$found" ]; then
        echo "first_run: no window on the $name run" >&2
        cat "$work/$name.out" >&2
        exit 1
    fi
    # Q asks whether to save, also without changes; N ends without saving.
    xdotool windowfocus --sync "$found" key --delay 100 q n 2>/dev/null
    for _ in $(seq 100); do
        kill -0 "$runner" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$runner" 2>/dev/null; then
        echo "first_run: quoboard did not end on Q N; ending it" >&2
        kill "$(xdotool getwindowpid "$found")" 2>/dev/null
    fi
    wait "$runner"
    local user sys
    read -r user sys <"$work/$name.cpu"
    awk -v name="$name" -v s="$start" -v n="$now" -v u="$user" -v y="$sys" -v cores="$(nproc)" \
        'BEGIN { printf "%-6s run: %6.2f s to the window; CPU user %6.2f s, sys %5.2f s (%d cores)\n", name, n - s, u, y, cores }'
}
timed_run first
timed_run second
