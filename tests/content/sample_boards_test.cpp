// The sample boards under content/dat: well formed, and together showing
// everything a board can hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/tools/board_text.h"
#include "tests/content/sample_boards.h"

namespace {

TEST(SampleBoards, ThereAreAtLeastThree) {
    EXPECT_GE(sampleBoardPaths().size(), 3u);
}

// Each sample must pass the strict parser and write back unchanged, so the samples are exactly
// what the editor writes.
TEST(SampleBoards, EachIsAWellFormedBoardThatWritesBackUnchanged) {
    for (const std::string& path : sampleBoardPaths()) {
        std::string bytes;
        ASSERT_TRUE(content::readFileBytes(path, bytes)) << path;
        content::BoardParse board = content::parseBoardText(bytes);
        ASSERT_TRUE(board.ok) << path << ": " << board.error;
        EXPECT_EQ(content::boardText(board.rows), bytes) << path;
    }
}

// Gathers which values, powerups and pad states appear across all samples together, not in each
// file.
TEST(SampleBoards, TogetherShowEveryValuePadStateAndPowerup) {
    std::set<int> values, powerups;
    bool painted = false, plain = false, empty = false;
    for (const std::string& path : sampleBoardPaths()) {
        std::string bytes;
        // The read is unchecked: a file that fails to read or parse gives no rows and so adds
        // nothing here.
        content::readFileBytes(path, bytes);
        for (const content::BoardRow& row : content::parseBoardText(bytes).rows)
            for (const content::BoardCell& cell : row) {
                // Value 0 is an empty cell; its painted mark and powerup are not counted.
                if (cell.value == 0) {
                    empty = true;
                    continue;
                }
                values.insert(cell.value);
                (cell.painted ? painted : plain) = true;
                if (cell.powerup) powerups.insert(cell.powerup);
            }
    }
    EXPECT_EQ(values, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(powerups, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(painted);
    EXPECT_TRUE(plain);
    EXPECT_TRUE(empty);
}

}  // namespace
