// A strict reader and a writer for board text files, for the content
// tools and their tests: seven cells "V P U" to a line, two spaces between
// cells, CR LF between lines and none after the last; the first line is
// the top row. Stricter than the editor's reader: it takes only what the
// editor itself writes (values 0-9, painted '0' or '8', powerups 0-5, and
// no powerup on an empty cell), so a file it accepts reads and writes back
// unchanged.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace content {

struct BoardCell {
    int value = 0;  // 0 empty, 1-9
    bool painted = false;
    int powerup = 0;  // 0 none, 1-5
    bool operator==(const BoardCell&) const = default;
};
constexpr int kBoardColumns = 7;
using BoardRow = std::array<BoardCell, kBoardColumns>;
// Rows as the file lists them: the top row first.
using BoardLines = std::vector<BoardRow>;

struct BoardParse {
    bool ok = false;
    std::string error;  // "line N, byte M: what", when not ok
    BoardLines rows;
};

BoardParse parseBoardText(const std::string& bytes);
std::string boardText(const BoardLines& rows);

bool readFileBytes(const std::string& path, std::string& bytes);

}  // namespace content
