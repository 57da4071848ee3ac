# Sourced (bash) by the quoboard window tests.
#
# default_board_with_first_line CELL1 ... CELL7
# Prints the board file of the default board whose first line holds the
# given cells: 15 lines of seven cells, CR LF between lines, none after the
# last.
default_board_with_first_line() {
    local row c
    board_line "$@"
    for row in $(seq 2 15); do
        printf '\r\n'
        if [ "$row" -le 5 ] || [ "$row" -ge 11 ]; then c="1 8 0"; else c="1 0 0"; fi
        board_line "$c" "$c" "$c" "$c" "$c" "$c" "$c"
    done
}

board_line() { printf '%s  %s  %s  %s  %s  %s  %s' "$@"; }
