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
// Writes count rows from top downwards as a board file holds them: the
// lines of those rows, no line end after the last.
[[nodiscard]] bool writeRows(const Row* top, int32_t count, pc::TextWriter& out);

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
// and a window of that capacity at the bottom of the board.
[[nodiscard]] bool readBoard(pc::TextReader& in, std::unique_ptr<Board>& board,
                             int windowCapacity = kStartWindowRows);

// How reading rows into a board went.
enum class RowsRead : uint8_t { kRead, kNotABoard, kNoMemory };
// Reads a whole input by readBoard's rules into an empty board. Unless it
// answers kRead, the board holds some of the rows: its owner throws it away.
RowsRead readRows(pc::TextReader& in, Board& into);

// Why a line is no row of a board.
enum class LineFault : uint8_t {
    kNone,
    kNoLine,      // the input ended before the line's first byte
    kEndOfInput,  // the input ended within the line
    kValue,       // a value byte that gives no pad value
    kSeparator,   // where a space belongs, another byte
    kPainted,     // a painted byte other than '0' and '8'
    kPowerup,     // a pad's powerup byte that gives no frame of the sheet
    kLineEnd,     // after the seventh cell, a byte other than the line end
};

// What a line held: why it was refused, and what it holds that the reader
// accepts but the editor never writes itself.
struct LineReport {
    LineFault fault = LineFault::kNone;
    int column = 0;   // the cell (0..6) of the fault
    int byte = -1;    // the offending byte, -1 at the end of input
    uint8_t valueAboveNine = 0;  // bit k: cell k's value byte was above '9' (read as 1)
    uint8_t ignoredPowerup = 0;  // bit k: cell k is empty, its powerup byte was not '0'
    uint8_t lineEndPowerup = 0;  // bit k: cell k's powerup byte was a line end, so the row goes on
                                 // on the next line
    bool cutShort = false;       // the input ended where the last empty cell's powerup byte goes
};

// The board's lines one at a time, top line first, by the reader's rules:
// readBoard reads through it, and a tool that looks at or draws each row
// without keeping the board uses it directly.
class BoardLineReader {
public:
    explicit BoardLineReader(pc::TextReader& in) : in_(in) {}
    // Another line follows: the input has not ended yet.
    bool more() const { return !in_.ended(); }
    // Reads the next line into row; false when it is malformed. A report,
    // when given, is filled for this line.
    bool next(Row& row, LineReport* report = nullptr);
    // Once more() is false: the input ended in a read error, not at the
    // file's end, so what was read is no board.
    bool failed() const { return in_.failed(); }

private:
    pc::TextReader& in_;
};

}  // namespace boardedit
