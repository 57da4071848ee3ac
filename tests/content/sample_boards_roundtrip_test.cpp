// The sample boards through the board editor's own reader and writer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boardedit/board_file.h"
#include "content/tools/board_text.h"
#include "pc/dos_file.h"
#include "tests/content/sample_boards.h"

namespace {

// Each sample goes through the editor's reader into a Board and back through its writer, and the
// written bytes must equal the file's.
TEST(SampleBoards, TheEditorReadsEachAndWritesItBackByteForByte) {
    for (const std::string& path : sampleBoardPaths()) {
        std::string bytes;
        ASSERT_TRUE(content::readFileBytes(path, bytes)) << path;
        pc::TextReader in(bytes);
        std::unique_ptr<boardedit::Board> board;
        ASSERT_TRUE(boardedit::readBoard(in, board)) << path;
        ASSERT_NE(board, nullptr);
        // The editor's row count must match the strict parser's, so both readers see the same
        // board.
        EXPECT_EQ(board->rowCount, static_cast<int32_t>(content::parseBoardText(bytes).rows.size())) << path;

        pc::StringSink sink;
        pc::TextWriter out(sink);
        EXPECT_TRUE(boardedit::writeBoard(board.get(), out)) << path;
        EXPECT_EQ(sink.bytes(), bytes) << path;
    }
}

}  // namespace
