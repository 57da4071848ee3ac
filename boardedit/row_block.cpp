/*
 * Finds row numbers in a linked board that stores none. The free functions walk from a row to both
 * ends at once, or from the nearer end to a number; RowBlock remembers its anchor's number and the
 * last row it numbered (known_), so numberOf tries both ends, then a walk out from known_, then
 * the full walk, and notes each answer.
 */
#include "boardedit/row_block.h"

namespace boardedit {

// The row 3 above the first meets firstRow after 3 steps and gets 4; meeting null on either side
// first means the row is not on this board.
int32_t rowNumberOf(const Board& board, const Row* row) {
    // Both ways at once: the walk costs the distance to the nearer end.
    const Row* down = row;
    const Row* up = row;
    for (int32_t steps = 0;; ++steps) {
        if (down == board.firstRow) return steps + 1;
        if (up == board.lastRow) return board.rowCount - steps;
        if (!down || !up) return 0;  // no row of this board
        down = down->prev;
        up = up->next;
    }
}

Row* rowNumbered(const Board& board, int32_t number) {
    if (number < 1 || number > board.rowCount) return nullptr;
    Row* row = nullptr;
    // For 10 rows, number 6 is 5 steps from the first row and 4 from the last, so it walks down
    // from the last.
    if (number - 1 <= board.rowCount - number) {
        row = board.firstRow;
        for (int32_t n = 1; n < number; ++n) row = row->next;
    } else {
        row = board.lastRow;
        for (int32_t n = board.rowCount; n > number; --n) row = row->prev;
    }
    return row;
}

void RowBlock::mark(const Board& board) {
    if (!board.currentRow) return;
    markAt(board.currentRow, rowNumberOf(board, board.currentRow));
}

void RowBlock::markAt(Row* anchor, int32_t number) {
    anchor_ = anchor;
    anchorNumber_ = number;
    noteNumber(anchor, number);
}

int32_t RowBlock::numberOf(const Board& board, const Row* row) {
    int32_t number = 0;
    if (row == board.lastRow) {
        number = board.rowCount;
    } else if (row == board.firstRow) {
        number = 1;
    } else if (known_) {
        // Out from the row looked at last, both ways at once.
        const Row* down = known_;
        const Row* up = known_;
        // A row not met before both walks run off the list leaves number 0, and the full walk
        // below answers.
        for (int32_t steps = 0; !number && (down || up); ++steps) {
            if (down == row) number = knownNumber_ - steps;
            if (up == row) number = knownNumber_ + steps;
            if (down) down = down->prev;
            if (up) up = up->next;
        }
    }
    if (!number) number = rowNumberOf(board, row);
    noteNumber(row, number);
    return number;
}

BlockSpan RowBlock::span(const Board& board) {
    const int32_t cursor = numberOf(board, board.currentRow);
    if (cursor < anchorNumber_) return {board.currentRow, anchor_, cursor, anchorNumber_};
    return {anchor_, board.currentRow, anchorNumber_, cursor};
}

}  // namespace boardedit
