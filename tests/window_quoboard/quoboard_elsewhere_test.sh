#!/usr/bin/env bash
# quoboard in a real window while other programs write its files: the wheel
# scrolls as PgUp and PgDn; another process saves the sprite sheet and the
# window shows the new sprites within a second or so, with no input; another
# process saves the open board and S then asks before replacing it ("n"
# keeps that process's bytes, "y" writes the editor's).
#
# usage: quoboard_elsewhere_test.sh PATH/TO/quoboard PATH/TO/default.pix [WORK_DIR]
. "$(dirname "$0")/quoboard_window.sh"
sleep 0.2
eval "$(xdotool getwindowgeometry --shell "$win")"
W=$WIDTH
H=$HEIGHT

shot() {
    import -window "$win" "$work/$1.png" || fail "no screenshot $1"
}
same() {
    [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = "0" ]
}

# The sheet saved by another process: the pads of the top row (the third
# cell at x 68..91, y 28..39) are drawn with the new sprites.
before=$(screen_colour 78 34 pad-before)
head -c 40320 /dev/zero | tr '\0' '\311' >"$work/run/default.pix.new"
mv "$work/run/default.pix.new" "$work/run/default.pix"
sleep 1.5
after=$(screen_colour 78 34 pad-after)
[ "$after" != "$before" ] || fail "the pad still shows $before after the sheet was saved elsewhere"

# The board saved as win1, then saved over by another process.
xdotool key --delay 60 a w i n 1 Return
sleep 0.5
printf 'another program\r\n' >"$work/run/dat/win1.new"
mv "$work/run/dat/win1.new" "$work/run/dat/win1"
xdotool key --delay 60 Insert s
sleep 0.5
bar=$(screen_colour 200 24 question)
xdotool key n
sleep 0.5
plain=$(screen_colour 200 24 after-no)
[ "$bar" != "$plain" ] || fail "no question over the changed board"
[ "$(cat "$work/run/dat/win1")" = "$(printf 'another program\r\n')" ] || fail "\"n\" did not keep the other program's board"
xdotool key --delay 60 s y
sleep 0.5
grep -q 'another program' "$work/run/dat/win1" && fail "\"y\" did not write the editor's board"

xdotool key --delay 60 q n
await_program_end 100 || fail "quoboard did not end on Q, n"

# The wheel: a new board from its first picture, once scrolled by keys and
# once by the wheel, the pointer resting in the middle of the picture.
# steps NAME XDOTOOL-STEP...: a run of quoboard with those steps, its last
# picture in NAME.png.
steps() {
    local name=$1 step
    shift
    launch_program "$work/run" "$work/out-$name.txt" "$work/err-$name.txt" ' - quoboard$' "$program" ||
        { fail "no window for $name"; return; }
    eval "$(xdotool getwindowgeometry --shell "$win")"
    W=$WIDTH
    H=$HEIGHT
    read -r wx wy <<<"$(window_point 160 100)"
    xdotool mousemove --window "$win" --sync "$wx" "$wy"
    xdotool key Escape
    sleep 0.4
    for step in "$@"; do
        xdotool $step
        sleep 0.3
    done
    sleep 0.3
    shot "$name"
    xdotool key --delay 60 q n
    await_program_end 100 || fail "quoboard did not end on Q, n after $name"
}
steps start
steps by-keys "key Next" "key Next" "key Prior"
steps by-wheel "click 5" "click 5" "click 4"
same start by-wheel && fail "the wheel did not scroll"
same by-keys by-wheel || fail "the wheel did not scroll as PgDn, PgDn, PgUp do"

if [ "$failures" -ne 0 ]; then
    cat "$work/err.txt"
    exit 1
fi
echo "window test passed; files in $work"
