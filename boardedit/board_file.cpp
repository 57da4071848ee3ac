#include "boardedit/board_file.h"

#include <charconv>
#include <new>
#include <string>

namespace boardedit {

namespace {

constexpr int kSpace = ' ';
constexpr int kLineFeed = '\n';

// Numbers go out as the stream's default formatting writes them: signed
// decimal, no padding.
void appendNumber(std::string& line, int number) {
    char digits[8];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    line.append(digits, result.ptr);
}

void appendRow(std::string& line, const Row& row) {
    line.clear();
    for (int k = 0; k < kColumns; ++k) {
        const Cell& cell = row.cells[k];
        appendNumber(line, cell.value);
        line += ' ';
        line += cell.painted != 0 ? '8' : '0';
        line += ' ';
        appendNumber(line, cell.powerup);
        if (k < kColumns - 1) line += "  ";
    }
}

int8_t digitValue(int byte) { return static_cast<int8_t>(byte - '0'); }

// A pad's powerup p is drawn as frame 45 + p of the 120 frames.
bool powerupHasFrame(int8_t powerup) { return powerup >= -45 && powerup <= 74; }

// Reads the seven cells of one line into row. False on any malformed
// byte or end of input where a byte is needed.
bool readRow(pc::TextReader& in, Row& row) {
    for (int k = 0; k < kColumns; ++k) {
        Cell& cell = row.cells[k];

        const int valueByte = in.get();
        if (valueByte < 0) return false;
        const int8_t value = digitValue(valueByte);
        if (value < 0) return false;  // no pad has a negative value
        setCellValue(cell, value);

        if (in.get() != kSpace) return false;
        const int paintedByte = in.get();
        if (paintedByte == '0')
            cell.painted = 0;
        else if (paintedByte == '8')
            cell.painted = 1;
        else
            return false;
        if (in.get() != kSpace) return false;

        // An empty cell's powerup byte is not looked at, not even for the
        // end of input.
        const int powerupByte = in.get();
        if (cell.value != 0) {
            if (powerupByte < 0) return false;
            cell.powerup = digitValue(powerupByte);
            if (!powerupHasFrame(cell.powerup)) return false;
        }

        if (k < kColumns - 1) {
            if (in.get() != kSpace || in.get() != kSpace) return false;
        } else {
            // The end of input stands for the line end after the last row.
            if (in.get() != kLineFeed && !in.ended()) return false;
        }
    }
    return true;
}

}  // namespace

bool writeBoard(const Board* board, pc::TextWriter& out) {
    std::string line;
    for (const Row* row = board ? board->lastRow : nullptr; row; row = row->prev) {
        appendRow(line, *row);
        out.write(line);
        if (row->prev) {
            out.endLine();
            out.flush();
        }
        if (!out.good()) return false;
    }
    // The last line is not flushed by the loop: make its errors show too.
    return out.flush() && out.good();
}

bool readBoard(pc::TextReader& in, std::unique_ptr<Board>& board) {
    std::unique_ptr<Board> fresh(new (std::nothrow) Board);
    if (!fresh) return false;
    while (!in.ended()) {
        Row* row = fresh->currentRow ? fresh->insertRow() : fresh->appendRow();
        if (!row || !readRow(in, *row)) return false;
    }
    // A read error ends the input early; what came before it is no board.
    if (in.failed()) return false;
    board = std::move(fresh);
    return true;
}

}  // namespace boardedit
