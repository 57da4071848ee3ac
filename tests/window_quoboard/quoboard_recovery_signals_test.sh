#!/usr/bin/env bash
# quoboard in a real window, ended by the host's signals: TERM and HUP with
# unsaved work leave a recovery copy holding exactly that work and end the
# program within a second with 143 and 129; INT brings the save question;
# KILL after the recovery interval leaves a copy that the editor loads.
#
# usage: recovery_signals_test.sh PATH/TO/quoboard PATH/TO/default.pix [WORK_DIR]
set -u

program=$1
sheet=$2
work=${3:-$(mktemp -d)}
rm -rf "$work"
mkdir -p "$work"

. "$(dirname "$0")/../window/xvfb.sh"
start_xvfb "$work" 1280x1024x24 -br || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
unset QUOBBLE_NO_MOUSE QUOBBLE_RECOVERY_SECONDS

# The default board as Ins leaves a new board: a value-1 pad in the first
# cell of its first line.
. "$(dirname "$0")/default_board.sh"
default_board_with_first_line "1 0 0" "1 8 0" "1 8 0" "1 8 0" "1 8 0" "1 8 0" "1 8 0" >"$work/expected"

# prepare NAME: a fresh folder $work/NAME/run with the sheet and dat/.
prepare() {
    run="$work/$1/run"
    mkdir -p "$run/dat"
    cp "$sheet" "$run/default.pix"
}

# launch NAME [ARGS...]: quoboard in $run, its output in $work/NAME; sets
# program_pid and win.
launch() {
    local name=$1
    shift
    mkdir -p "$work/$name"
    launch_program "$run" "$work/$name/out.txt" "$work/$name/err.txt" ' - quoboard$' "$program" "$@" ||
        { fail "$name: no quoboard window"; cat "$work/$name/out.txt"; return 1; }
    sleep 0.3
}

start() {
    prepare "$1"
    launch "$@"
}

# edit: Esc takes the title away, Ins paints the cursor cell.
edit() {
    xdotool key --delay 60 Escape Insert
    for _ in $(seq 30); do
        [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "untitled* - quoboard" ] && return 0
        sleep 0.1
    done
    fail "the edit did not reach the editor"
}

# ended_within TENTHS: the program ended within that time; sets status.
ended_within() {
    if await_program_end "$1"; then
        status=$program_status
        return 0
    fi
    kill -KILL "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=
    return 1
}

for case in "TERM 143" "HUP 129"; do
    read -r signal expected_status <<<"$case"
    start "$signal" || continue
    edit
    kill -"$signal" "$program_pid"
    if ! ended_within 10; then
        fail "$signal: quoboard still ran a second later"
        continue
    fi
    [ "$status" -eq "$expected_status" ] || fail "$signal: status $status, not $expected_status"
    cmp -s "$work/expected" "$run/dat/untitled.recover" || fail "$signal: dat/untitled.recover is not the edited board"
    grep -qx "quoboard: unsaved work written to dat/untitled.recover" "$work/$signal/err.txt" ||
        fail "$signal: no line naming the copy: $(cat "$work/$signal/err.txt")"
    [ "$(ls "$run/dat")" = "untitled.recover" ] || fail "$signal: dat/ holds $(ls "$run/dat")"
done

# INT: the save question comes, as for the close button. The program stays;
# n answers it and ends the program (n as a command would make a new board).
if start INT; then
    edit
    kill -INT "$program_pid"
    sleep 1
    if ! kill -0 "$program_pid" 2>/dev/null; then
        fail "INT ended quoboard without a question"
    else
        import -window "$win" "$work/INT/question.png" 2>/dev/null
        xdotool key n
        if ! ended_within 30; then
            fail "INT: n to the save question did not end quoboard"
        else
            [ "$status" -eq 0 ] || fail "INT: status $status after n"
        fi
        [ -z "$(ls "$run/dat")" ] || fail "INT: dat/ holds $(ls "$run/dat") after n"
    fi
fi

# KILL after the interval: the copy written while the editor idled loads.
export QUOBBLE_RECOVERY_SECONDS=1
if start KILL; then
    edit
    sleep 4
    kill -KILL "$program_pid"
    wait "$program_pid" 2>/dev/null
    program_pid=
    cmp -s "$work/expected" "$run/dat/untitled.recover" || fail "KILL: no copy of the edited board"
    unset QUOBBLE_RECOVERY_SECONDS
    # The next start in that folder tells about the copy; the copy loads by
    # the name it gives.
    if launch KILL-again; then
        grep -qx "Recovery copy dat/untitled.recover holds unsaved work; open it with: quoboard untitled.recover" \
            "$work/KILL-again/out.txt" || fail "KILL: no line about the copy: $(cat "$work/KILL-again/out.txt")"
        xdotool key --delay 60 q n
        ended_within 30 || fail "KILL: the second run did not quit"
    fi
    if launch KILL-load untitled.recover; then
        title=$(xdotool getwindowname "$win")
        [ "$title" = "untitled.recover - quoboard" ] || fail "KILL: the copy did not load (title '$title')"
        xdotool key --delay 60 q n
        ended_within 30 || fail "KILL: the loaded copy did not quit"
    fi
    cmp -s "$work/expected" "$run/dat/untitled.recover" || fail "KILL: looking at the copy changed it"
fi

if [ "$failures" -ne 0 ]; then
    for f in "$work"/*/err.txt; do echo "--- $f"; cat "$f"; done
    exit 1
fi
echo "window test passed; files in $work"
