#!/usr/bin/env bash
# With no display to open a window on, a program on the window backend
# says so in one line and ends with a failure status; it never hangs or
# runs unseen.
# usage: no_display_test.sh PATH/TO/key_probe
set -u
probe=$1
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$probe" 2>&1 </dev/null)
status=$?
ok=1
[ "$status" -ne 124 ] || { echo "FAIL: still running after 10 seconds"; ok=0; }
[ "$status" -ne 0 ] || { echo "FAIL: ended with status 0"; ok=0; }
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "FAIL: more than one line"; ok=0; }
case $out in
    *"cannot open a window: no display"*) ;;
    *) echo "FAIL: no clear reason"; ok=0 ;;
esac
echo "printed: $out (status $status)"
[ "$ok" -eq 1 ]
