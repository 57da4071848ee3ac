// A block of rows marked in the board: one end (the anchor) stays where it
// was marked, the other is the cursor row wherever it goes. Rows are
// numbered from 1 at the first (bottom) row, as quotool --rows counts them.
//
// A list does not know where a row lies, and a board may hold a million of
// them; so the block remembers the anchor's number and the last row whose
// number it worked out, and finds the next one by walking from there: the
// cursor seldom goes far between two looks. Any change of the rows
// themselves unmarks the block, which keeps the numbers true.
#pragma once

#include <cstdint>

#include "boardedit/board_model.h"

namespace boardedit {

// The row's number, walking from the row towards both ends at once.
int32_t rowNumberOf(const Board& board, const Row* row);
// The row with that number (1 to rowCount), walking from the nearer end.
Row* rowNumbered(const Board& board, int32_t number);

// The rows of a block, lowest first.
struct BlockSpan {
    Row* bottom = nullptr;
    Row* top = nullptr;
    int32_t low = 0, high = 0;  // their numbers
    int32_t rows() const { return high - low + 1; }
};

class RowBlock {
public:
    bool marked() const { return anchor_ != nullptr; }
    Row* anchor() const { return anchor_; }
    int32_t anchorNumber() const { return anchorNumber_; }

    // Marks from the cursor row; nothing on an empty board.
    void mark(const Board& board);
    // Marks with a known anchor (undo puts a block back).
    void markAt(Row* anchor, int32_t number);
    void unmark() {
        anchor_ = nullptr;
        known_ = nullptr;
    }

    // The row's number, walking from the last row looked at.
    int32_t numberOf(const Board& board, const Row* row);
    // The row's number is known (a jump went there).
    void noteNumber(const Row* row, int32_t number) {
        known_ = row;
        knownNumber_ = number;
    }
    // From the anchor to the cursor row. Only while marked.
    BlockSpan span(const Board& board);

private:
    Row* anchor_ = nullptr;
    int32_t anchorNumber_ = 0;
    const Row* known_ = nullptr;
    int32_t knownNumber_ = 0;
};

}  // namespace boardedit
