// The board text file: one line per row, last row (top of the board) first,
// seven cells "v p u" separated by two spaces, lines separated by line ends
// and no line end after the last line. The streams are DOS text streams, so
// a line end is CR LF on disk.
//
//   1 8 0  3 0 2  0 0 0  1 0 0  1 0 0  1 0 0  1 0 0
//
// The board document's writeDocument / readDocument are these two.
#pragma once

#include <cstdint>
#include <memory>

#include "boardedit/board_model.h"
#include "pc/dos_file.h"

namespace boardedit {

// Writes the board (nothing for a null or empty board). True when every
// byte was handed to the stream without error, false on a stream error
// (disk full, a failed write); writing stops at the first error.
[[nodiscard]] bool writeBoard(const Board* board, pc::TextWriter& out);

// Reads a whole board into a new Board. On success (true) it replaces
// board, whose old rows are freed then; on any malformed input, a read
// error or an allocation failure (false) board is left as it was.
//
// Beyond the format's own rules the reader refuses bytes that would give a
// cell nothing can draw: a value byte that gives a negative value (below
// '0' or above 0xAF) and a pad's powerup byte outside 0x03..'z' (a frame
// outside the sprite sheet). A value byte above '9' reads as value 1, and a
// powerup byte as byte - '0' ('A' is 17), as they always did.
//
// The new board has the cursor on its first row (the last line), column 0,
// and the window at the bottom of the board.
[[nodiscard]] bool readBoard(pc::TextReader& in, std::unique_ptr<Board>& board);

}  // namespace boardedit
