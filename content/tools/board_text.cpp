/*
 * Reads board text into rows of cells and writes rows back in the same layout. parseBoardText
 * checks every byte against a fixed 7-byte cell pitch and stops at the first mismatch, naming its
 * line and 1-based byte. boardText writes exactly the layout the parser accepts, and readFileBytes
 * loads a file's raw bytes for either.
 */
#include "content/tools/board_text.h"

#include <fstream>
#include <iterator>

namespace content {

namespace {
// 7 cells of five field bytes plus six two-space gaps: 7 * 5 + 6 * 2 = 47.
constexpr size_t kLineBytes = 47;
constexpr size_t kCellPitch = 7;  // five bytes of fields, two spaces
}  // namespace

BoardParse parseBoardText(const std::string& bytes) {
    BoardParse result;
    size_t pos = 0;
    int lineNumber = 0;
    // On failure the rows are cleared, so a failed parse never carries a partial board, and ok
    // stays false.
    auto fail = [&](size_t offset, const std::string& what) {
        result.error = "line " + std::to_string(lineNumber) + ", byte " + std::to_string(offset + 1) + ": " + what;
        result.rows.clear();
        return result;
    };
    if (bytes.empty()) return fail(0, "empty file");
    while (true) {
        ++lineNumber;
        size_t end = bytes.find("\r\n", pos);
        std::string line = bytes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // With no CR LF ahead the line runs to the end of the input, so a lone LF or a trailing CR
        // gives a line of the wrong length.
        if (line.size() != kLineBytes) return fail(0, "a line has 47 bytes, this one " + std::to_string(line.size()));
        BoardRow row;
        for (size_t i = 0; i < kLineBytes; ++i) {
            // Example: i = 16 is cell 2 with inCell 2, its painted field; i = 19 has inCell 5, a
            // gap space. The last cell ends at i = 46 (inCell 4), so it has no gap after it.
            size_t inCell = i % kCellPitch;
            char b = line[i];
            if (inCell == 1 || inCell == 3 || inCell >= 5) {
                if (b != ' ') return fail(i, "expected a space");
                continue;
            }
            BoardCell& cell = row[i / kCellPitch];
            if (inCell == 0) {
                if (b < '0' || b > '9') return fail(i, "a value is a digit 0-9");
                cell.value = b - '0';
            } else if (inCell == 2) {
                if (b != '0' && b != '8') return fail(i, "painted is '0' or '8'");
                cell.painted = b == '8';
            } else {
                if (b < '0' || b > '5') return fail(i, "a powerup is a digit 0-5");
                // The value byte (inCell 0) is read before the powerup byte of the same cell, so
                // cell.value is already set here.
                if (cell.value == 0 && b != '0') return fail(i, "an empty cell carries no powerup");
                cell.powerup = b - '0';
            }
        }
        result.rows.push_back(row);
        if (end == std::string::npos) break;
        pos = end + 2;
        // CR LF as the final bytes would open an empty last line; it is refused so the file ends
        // right after its last row.
        if (pos == bytes.size()) return fail(0, "line end after the last line");
    }
    result.ok = true;
    return result;
}

std::string boardText(const BoardLines& rows) {
    std::string out;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r) out += "\r\n";
        for (int c = 0; c < kBoardColumns; ++c) {
            const BoardCell& cell = rows[r][c];
            if (c) out += "  ";
            out += static_cast<char>('0' + cell.value);
            out += ' ';
            out += cell.painted ? '8' : '0';
            out += ' ';
            out += static_cast<char>('0' + cell.powerup);
        }
    }
    return out;
}

bool readFileBytes(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets eof and fail, which is normal here; only bad() means the
    // read went wrong.
    return !in.bad();
}

}  // namespace content
