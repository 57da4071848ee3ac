#!/usr/bin/env bash
# Runs the X error handler's test in an X server of its own.
# usage: x11_errors_test.sh PATH/TO/x11_errors_test [WORK_DIR]
set -u
test_program=$1
work=${2:-$(mktemp -d)}
mkdir -p "$work"
. "$(dirname "$0")/xvfb.sh"
start_xvfb "$work" 640x480x24 || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
"$test_program"
