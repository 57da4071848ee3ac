// The strict board checker the sample boards are held to: it takes exactly
// what the editor writes and nothing else.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"
#include "content/tools/board_text.h"

namespace {

// The worked example row: a painted 1, a 3 with powerup 2, an empty cell,
// four plain 1s.
const std::string kRow = "1 8 0  3 0 2  0 0 0  1 0 0  1 0 0  1 0 0  1 0 0";
// Seven plain 1s, as a second line that differs from kRow.
const std::string kPlain = "1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0";

// Lines are joined by CR LF with none after the last, and writing the parsed rows back must give
// the same bytes.
TEST(BoardText, ReadsCellsTopLineFirstAndWritesThemBack) {
    const std::string text = kRow + "\r\n" + kPlain;
    content::BoardParse board = content::parseBoardText(text);
    ASSERT_TRUE(board.ok) << board.error;
    ASSERT_EQ(board.rows.size(), 2u);
    // Each cell is value, painted mark, powerup: "1 8 0" is a painted 1, "3 0 2" a 3 with powerup
    // 2.
    EXPECT_EQ(board.rows[0][0], (content::BoardCell{1, true, 0}));
    EXPECT_EQ(board.rows[0][1], (content::BoardCell{3, false, 2}));
    EXPECT_EQ(board.rows[0][2], (content::BoardCell{0, false, 0}));
    EXPECT_EQ(board.rows[1][6], (content::BoardCell{1, false, 0}));
    EXPECT_EQ(content::boardText(board.rows), text);
}

struct BadBoard {
    const char* name;
    std::string text;
};

void PrintTo(const BadBoard& c, std::ostream* os) { *os << c.name; }

class BoardTextRefuses : public testing::TestWithParam<BadBoard> {};

TEST_P(BoardTextRefuses, WhatTheEditorWouldNotWrite) {
    content::BoardParse board = content::parseBoardText(GetParam().text);
    EXPECT_FALSE(board.ok);
    EXPECT_FALSE(board.error.empty());
    // A refused board gives no rows, never part of one.
    EXPECT_TRUE(board.rows.empty());
}

// Takes the line by value, so kRow stays intact; at must lie inside it.
std::string with(std::string line, size_t at, char b) {
    line[at] = b;
    return line;
}

// kRow is 47 bytes, seven 5-byte cells and six 2-space gaps. Index 2 is the first cell's painted
// mark, 11 and 18 are the powerups of the 3 and the empty cell, and 44 is the last cell's painted
// mark. The one-space case appends a space to keep 47 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardTextRefuses,
    testing::Values(BadBoard{"empty", ""},
                    BadBoard{"line end after the last line", kRow + "\r\n"},
                    BadBoard{"LF only", kRow + "\n" + kRow},
                    BadBoard{"CR only", kRow + "\r" + kRow},
                    BadBoard{"a short line", kRow.substr(0, 46)},
                    BadBoard{"an eighth cell", kRow + "  1 0 0"},
                    BadBoard{"one space between cells", kRow.substr(0, 5) + kRow.substr(6) + " "},
                    BadBoard{"a tab for a space", with(kRow, 1, '\t')},
                    BadBoard{"painted digit 1", with(kRow, 2, '1')},
                    BadBoard{"value letter", with(kRow, 0, 'A')},
                    BadBoard{"powerup 6", with(kRow, 11, '6')},
                    BadBoard{"powerup on an empty cell", with(kRow, 18, '4')},
                    BadBoard{"a bad second line", kRow + "\r\n" + with(kRow, 44, '9')}),
    testsupport::NamedCase{});

}  // namespace
