/*
 * Checks a board against its rules and returns the first broken rule as text, or an empty string
 * when none is broken. The header fields are checked first: cursor column, scroll offset, row
 * count, the empty board's pointers and the two ends of the list. A single walk from firstRow
 * along next then checks each back link and each cell, and records where topRow, bottomRow and
 * currentRow sit. The window and cursor checks run after the walk, on those recorded positions.
 * The one-argument form passes the board's own windowCapacity().
 */
#include "tests/support/board_invariants.h"

#include <algorithm>
#include <optional>


namespace boardedit {

namespace {

// Indices count up from firstRow, the bottom row, so "row 0" is the lowest row.
std::string rowName(int indexFromFirst) { return "row " + std::to_string(indexFromFirst); }

// The first rule a cell breaks: the message around the value that breaks
// it. Only a broken cell costs a message: the session fuzzers check every
// cell of the board after every pass.
struct CellFault {
    // The message is built only in message(), so a cell that passes costs no string.
    const char* before;
    int value;
    const char* after;
    std::string message() const { return before + std::to_string(value) + after; }
};

// The checks run in a fixed order and the first failing one is reported. A cell with kind 10,
// value 0 and powerup 3 is reported as holding a powerup even though 3 has a frame.
std::optional<CellFault> cellViolation(const Cell& cell) {
    if (cell.kind != 10) return CellFault{"kind ", cell.kind, " is not 10"};
    if (cell.value < 0 || cell.value > 9) return CellFault{"value ", cell.value, " outside 0..9"};
    if (cell.painted > 1) return CellFault{"painted ", cell.painted, " is not 0 or 1"};
    // An empty cell must carry powerup 0. A filled cell may carry any powerup that has a frame.
    if (cell.value == 0 && cell.powerup != 0) return CellFault{"empty cell holds powerup ", cell.powerup, ""};
    // A powerup is drawn as frame 45 + powerup of the 120-frame sheet.
    if (cell.powerup < -45 || cell.powerup > 74) return CellFault{"powerup ", cell.powerup, " has no frame"};
    return std::nullopt;
}

// A board with rowCount 0 must have all five row pointers null.
std::string emptyBoardViolation(const Board& board) {
    if (board.currentRow || board.lastRow || board.topRow || board.firstRow || board.bottomRow)
        return "empty board has a row pointer set";
    return {};
}

}  // namespace

// The checks are ordered so that each one can rely on the ones before it. The list is walked only
// after both ends are known to exist, and window indices are compared only after the walk has
// found them.
std::string boardInvariantViolation(const Board& board, int visibleRows) {
    if (board.cursorColumn > kColumns - 1)
        return "cursorColumn " + std::to_string(board.cursorColumn) + " outside 0..6";
    if (board.scrollOffset < 0 || board.scrollOffset > 31)
        return "scrollOffset " + std::to_string(board.scrollOffset) + " outside 0..31";
    if (board.rowCount < 0) return "rowCount " + std::to_string(board.rowCount) + " is negative";
    // An empty board needs no walk, so its result ends the check either way.
    if (board.rowCount == 0) return emptyBoardViolation(board);
    if (!board.firstRow || !board.lastRow) return "non-empty board without first or last row";
    // prev points down and next points up, so the bottom row must have no prev and the top row no
    // next.
    if (board.firstRow->prev) return "firstRow has a row below";
    if (board.lastRow->next) return "lastRow has a row above";

    // Walk the list from the first row; stop past rowCount so that a cycle
    // can't hang the check.
    int index = 0;
    // -1 means the walk has not met that pointer, and it stays -1 if the pointer is not in the
    // list.
    int topIndex = -1, bottomIndex = -1, currentIndex = -1;
    const Row* row = board.firstRow;
    const Row* last = nullptr;
    // The walk stops after rowCount + 1 rows. With rowCount 3 and a five-row list it visits
    // indices 0 to 3, leaves with index 4 and row on the fifth row, and reports "more than 4".
    for (; row && index <= board.rowCount; row = row->next, ++index) {
        if (row->next && row->next->prev != row) return rowName(index) + ": link above is not mutual";
        if (row == board.topRow) topIndex = index;
        if (row == board.bottomRow) bottomIndex = index;
        if (row == board.currentRow) currentIndex = index;
        for (int k = 0; k < kColumns; ++k)
            if (const std::optional<CellFault> fault = cellViolation(row->cells[k]))
                return rowName(index) + " column " + std::to_string(k) + ": " + fault->message();
        last = row;
    }
    // A non-null row here means the list went on past the cap. A null row means it ended at
    // exactly index rows.
    if (index != board.rowCount)
        return "list holds " + (row ? "more than " + std::to_string(index) : std::to_string(index)) +
               " rows, rowCount is " + std::to_string(board.rowCount);
    // This catches a lastRow that points to a row outside the list, or to one below the list's
    // real end.
    if (last != board.lastRow) return "following next from firstRow does not end at lastRow";

    if (topIndex < 0 || bottomIndex < 0) return "topRow or bottomRow is not a row of the board";
    // topRow sits higher than bottomRow, so its index must be at least as large.
    if (topIndex < bottomIndex) return "topRow is below bottomRow";
    // With rowCount 10 and visibleRows 4, bottom index 3 and top index 6 give 4 rows, which
    // matches min(10, 4). A 2-row board must show both of its rows.
    const int windowRows = topIndex - bottomIndex + 1;
    const int expected = std::min(board.rowCount, visibleRows);
    if (windowRows != expected)
        return "window holds " + std::to_string(windowRows) + " rows, expected " + std::to_string(expected);
    if (currentIndex < 0) return "currentRow is not a row of the board";
    // The cursor row must lie between bottomRow and topRow, both included.
    if (currentIndex < bottomIndex || currentIndex > topIndex) return "currentRow is outside the window";
    return {};
}

std::string boardInvariantViolation(const Board& board) {
    return boardInvariantViolation(board, board.windowCapacity());
}

}  // namespace boardedit
