// Consistency of a board: the links, the row count, the window and the
// cursor, the offset and the cells. For tests and fuzzers: run it after every
// operation.
#pragma once

#include <string>

#include "boardedit/board_model.h"

namespace boardedit {

// A description of the first broken rule, or an empty string when the board
// is consistent. visibleRows is the window capacity in force: the window
// must hold exactly min(rowCount, visibleRows) rows with the cursor in it.
std::string boardInvariantViolation(const Board& board, int visibleRows);

// The same with the capacity the board was given.
std::string boardInvariantViolation(const Board& board);

}  // namespace boardedit
