#include "boardedit/board_file.h"

#include <array>
#include <charconv>
#include <new>
#include <string>

namespace boardedit {

namespace {

constexpr int kSpace = ' ';
constexpr int kLineFeed = '\n';

// Numbers go out as the stream's default formatting writes them: signed
// decimal, no padding. The one-digit numbers of nearly every cell skip
// the general conversion.
char* putNumber(char* at, int number) {
    if (number >= 0 && number <= 9) {
        *at = static_cast<char>('0' + number);
        return at + 1;
    }
    return std::to_chars(at, at + 4, number).ptr;  // an int8_t: "-128" at most
}

// A row's line: seven cells of three numbers, each at most four bytes.
using RowLine = std::array<char, kColumns * (4 + 1 + 1 + 1 + 4) + (kColumns - 1) * 2 + 1>;

// The row's line into the buffer, with a line feed after it when one
// follows; its length.
std::size_t putRow(RowLine& line, const Row& row, bool lineFeed) {
    char* at = line.data();
    for (int k = 0; k < kColumns; ++k) {
        const Cell& cell = row.cells[k];
        at = putNumber(at, cell.value);
        at[0] = ' ';
        at[1] = cell.painted != 0 ? '8' : '0';
        at[2] = ' ';
        at = putNumber(at + 3, cell.powerup);
        if (k < kColumns - 1) {
            at[0] = ' ';
            at[1] = ' ';
            at += 2;
        }
    }
    if (lineFeed) *at++ = '\n';
    return static_cast<std::size_t>(at - line.data());
}

int8_t digitValue(int byte) { return static_cast<int8_t>(byte - '0'); }

// A pad's powerup p is drawn as frame 45 + p of the 120 frames.
bool powerupHasFrame(int8_t powerup) { return powerup >= -45 && powerup <= 74; }

// Reads the seven cells of one line into row. False on any malformed
// byte or end of input where a byte is needed; the report, when there is
// one, says which and notes what the editor would not have written.
bool readRow(pc::TextReader& in, Row& row, LineReport* report) {
    const auto fault = [report](LineFault kind, int column, int byte) {
        if (byte < 0 && kind != LineFault::kNoLine) kind = LineFault::kEndOfInput;
        if (report) {
            report->fault = kind;
            report->column = column;
            report->byte = byte;
        }
        return false;
    };
    for (int k = 0; k < kColumns; ++k) {
        Cell& cell = row.cells[k];

        const int valueByte = in.get();
        if (valueByte < 0) return fault(k == 0 ? LineFault::kNoLine : LineFault::kEndOfInput, k, valueByte);
        const int8_t value = digitValue(valueByte);
        if (value < 0) return fault(LineFault::kValue, k, valueByte);  // no pad has a negative value
        if (report && value > 9) report->valueAboveNine |= static_cast<uint8_t>(1u << k);
        setCellValue(cell, value);

        int byte = in.get();
        if (byte != kSpace) return fault(LineFault::kSeparator, k, byte);
        const int paintedByte = in.get();
        if (paintedByte == '0')
            cell.painted = 0;
        else if (paintedByte == '8')
            cell.painted = 1;
        else
            return fault(LineFault::kPainted, k, paintedByte);
        byte = in.get();
        if (byte != kSpace) return fault(LineFault::kSeparator, k, byte);

        // An empty cell's powerup byte is not looked at, not even for the
        // end of input.
        const int powerupByte = in.get();
        if (report && powerupByte == kLineFeed) report->lineEndPowerup |= static_cast<uint8_t>(1u << k);
        if (cell.value != 0) {
            if (powerupByte < 0) return fault(LineFault::kEndOfInput, k, -1);
            cell.powerup = digitValue(powerupByte);
            if (!powerupHasFrame(cell.powerup)) return fault(LineFault::kPowerup, k, powerupByte);
        } else if (report && powerupByte != '0') {
            if (powerupByte < 0)
                report->cutShort = true;
            else
                report->ignoredPowerup |= static_cast<uint8_t>(1u << k);
        }

        if (k < kColumns - 1) {
            byte = in.get();
            if (byte == kSpace) byte = in.get();
            if (byte != kSpace) return fault(LineFault::kSeparator, k, byte);
        } else {
            // The end of input stands for the line end after the last row.
            byte = in.get();
            if (byte != kLineFeed && !in.ended()) return fault(LineFault::kLineEnd, k, byte);
        }
    }
    return true;
}

}  // namespace

bool writeBoard(const Board* board, pc::TextWriter& out) {
    return board ? writeRows(board->lastRow, board->rowCount, out) : out.flush() && out.good();
}

bool writeRows(const Row* top, int32_t count, pc::TextWriter& out) {
    RowLine line;
    for (const Row* row = top; row && count > 0; row = row->prev) {
        const bool more = --count > 0 && row->prev;
        out.write(std::string_view(line.data(), putRow(line, *row, more)));
        if (more) out.flush();
        if (!out.good()) return false;
    }
    // The last line is not flushed by the loop: make its errors show too.
    return out.flush() && out.good();
}

RowsRead readRows(pc::TextReader& in, Board& into) {
    BoardLineReader lines(in);
    while (lines.more()) {
        Row* row = into.currentRow ? into.insertRow() : into.appendRow();
        if (!row) return RowsRead::kNoMemory;
        if (!lines.next(*row)) return RowsRead::kNotABoard;
    }
    // A read error ends the input early; what came before it is no board.
    return lines.failed() ? RowsRead::kNotABoard : RowsRead::kRead;
}

bool readBoard(pc::TextReader& in, std::unique_ptr<Board>& board, int windowCapacity) {
    std::unique_ptr<Board> fresh(new (std::nothrow) Board(windowCapacity));
    if (!fresh || readRows(in, *fresh) != RowsRead::kRead) return false;
    board = std::move(fresh);
    return true;
}

bool BoardLineReader::next(Row& row, LineReport* report) {
    if (report) *report = LineReport{};
    return readRow(in_, row, report);
}

}  // namespace boardedit
