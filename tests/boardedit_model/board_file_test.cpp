/*
 * Tests how boards are written to and read from text files. writeBoard puts the last row first,
 * seven cells per line, and CRLF between lines. It flushes at each line end and stops at the first
 * stream error. The table of byte sequences checks what readBoard accepts and rejects, with
 * accepted files compared in their written-back form. Further tests check that a failed read,
 * including one that runs out of memory under allocation_probe, keeps the previous board. Round
 * trips go through memory, a large board and a file on disk.
 */
#include "boardedit/board_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/boardedit_model/allocation_probe.h"
#include "tests/boardedit_model/board_test_support.h"
#include "tests/pc_files/scratch_dir.h"
#include "tests/support/case_name.h"

namespace boardtest {
namespace {

using namespace std::string_literals;
using boardedit::readBoard;
using boardedit::writeBoard;

class BoardFile : public ModelTest {};

// Each cell is "value painted powerup" in five bytes, with two spaces between cells, so a line is
// 7 * 5 + 6 * 2 = 47 bytes; a painted cell is written with the digit 8.
const std::string kPainted = "1 8 0  1 8 0  1 8 0  1 8 0  1 8 0  1 8 0  1 8 0";
const std::string kPlain = "1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0";

// A line of seven cells: the given first cell, then plain pads.
std::string lineStarting(const std::string& first) { return first + kPlain.substr(5); }
// A line of seven cells: plain pads, then the given last cell.
std::string lineEnding(const std::string& last) { return kPlain.substr(0, 42) + last; }

// The board is passed in and out: a successful read replaces it, and a failed one leaves it as it
// was.
bool readBytes(const std::string& bytes, std::unique_ptr<Board>& board,
               int windowCapacity = boardedit::kStartWindowRows) {
    pc::TextReader in(bytes);
    return readBoard(in, board, windowCapacity);
}

std::string written(const Board* board) {
    pc::StringSink sink;
    pc::TextWriter out(sink);
    // The expectation inside makes every call fail the test if the writer reports an error.
    EXPECT_TRUE(writeBoard(board, out));
    return sink.bytes();
}

// Fifteen lines, none ending the file, give 15 * 49 - 2 = 733 bytes.
std::string defaultBoardFile() {
    std::vector<std::string> lines(5, kPainted);
    lines.insert(lines.end(), 5, kPlain);
    lines.insert(lines.end(), 5, kPainted);
    std::string file;
    for (const auto& line : lines) file += (file.empty() ? "" : "\r\n") + line;
    return file;
}

// ---- Writing ---------------------------------------------------------------

TEST_F(BoardFile, DefaultBoardIsWrittenExactly) {
    std::unique_ptr<Board> board;
    boardedit::newDefaultBoard(board);
    const std::string file = written(board.get());
    EXPECT_EQ(file.size(), 733u);
    EXPECT_EQ(file, defaultBoardFile());
}

TEST_F(BoardFile, WorkedExampleLine) {
    Board board;
    Row* row = board.appendRow();
    row->cells[0].painted = 1;
    // Written as "3 0 2": value 3, unpainted, powerup 2; painted 1 on cell 0 comes out as the
    // digit 8, and value 0 on cell 2 as "0 0 0".
    row->cells[1] = {10, 3, 0, 2};
    row->cells[2].value = 0;
    EXPECT_EQ(written(&board), "1 8 0  3 0 2  0 0 0  1 0 0  1 0 0  1 0 0  1 0 0");
}

TEST_F(BoardFile, EmptyOrMissingBoardWritesNothing) {
    Board empty;
    EXPECT_EQ(written(&empty), "");
    EXPECT_EQ(written(nullptr), "");
}

TEST_F(BoardFile, LastRowFirstAndAFileOfNRowsIs49NMinus2Bytes) {
    // Row 11 holds 11 % 9 + 1 = 3 in cell 0 and row 0 holds 1, so the first and last 47 bytes tell
    // which row was written where.
    auto board = boardOfRows(12);  // cell 0 of row i holds i % 9 + 1
    const std::string file = written(board.get());
    EXPECT_EQ(file.size(), 49u * 12 - 2);
    EXPECT_EQ(file.substr(0, 47), lineStarting("3 0 0")) << "row 11 comes first";
    EXPECT_EQ(file.substr(file.size() - 47), lineStarting("1 0 0")) << "row 0 comes last";
}

// A sink that records where each flush happened and can fail after a
// number of bytes.
class RecordingSink final : public pc::ByteSink {
public:
    // The limit is on the total bytes: a write that would pass it fails, adds nothing, and leaves
    // the sink failed for every later write and flush.
    explicit RecordingSink(size_t limit = SIZE_MAX) : limit_(limit) {}
    bool write(const void*, size_t count) override {
        ++writes;
        if (failed_ || bytes + count > limit_) failed_ = true;
        else bytes += count;
        return !failed_;
    }
    bool flush() override {
        flushedAt.push_back(bytes);
        return !failed_;
    }
    bool good() const override { return !failed_; }

    size_t bytes = 0;
    int writes = 0;
    std::vector<size_t> flushedAt;

private:
    size_t limit_;
    bool failed_ = false;
};

TEST_F(BoardFile, EachLineEndIsFlushed) {
    auto board = boardOfRows(4);
    RecordingSink sink;
    pc::TextWriter out(sink);
    EXPECT_TRUE(writeBoard(board.get(), out));
    // Three line ends at 49, 98 and 147 bytes, then one more flush after the last line, at 4 * 49
    // - 2 = 194.
    EXPECT_EQ(sink.flushedAt, (std::vector<size_t>{49, 98, 147, 194}));
}

TEST_F(BoardFile, StreamErrorIsReportedAndEndsTheWrite) {
    auto board = boardOfRows(100);
    // A limit of 1000 bytes stops the write of 100 rows near the twenty-first line, and the write
    // count shows it went no further.
    RecordingSink sink(1000);
    pc::TextWriter out(sink);
    EXPECT_FALSE(writeBoard(board.get(), out));
    EXPECT_LT(sink.writes, 60) << "no writing on after the first error";

    // An error in the last line, which no line end flushes, counts too.
    RecordingSink lastLine(47 + 49 - 1);
    // A limit of 95 is one byte short of the two-row file's 96 bytes, so only the final byte of
    // the last line fails.
    pc::TextWriter out2(lastLine);
    auto two = boardOfRows(2);
    EXPECT_FALSE(writeBoard(two.get(), out2));
}

TEST_F(BoardFile, FullDiskIsAWriteError) {
    // Writes to /dev/full fail with no space left, so both the writer and the commit must report
    // failure; the test is skipped where the device is absent.
    if (!pc::fileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::unique_ptr<Board> board;
    boardedit::newDefaultBoard(board);
    pc::SafeReplace file;
    ASSERT_TRUE(file.open("/dev/full"));
    pc::TextWriter out(file);
    EXPECT_FALSE(writeBoard(board.get(), out));
    EXPECT_FALSE(file.commit());
}

// ---- Reading ---------------------------------------------------------------

TEST_F(BoardFile, DefaultBoardReadsBack) {
    std::unique_ptr<Board> original;
    boardedit::newDefaultBoard(original);
    std::unique_ptr<Board> board;
    ASSERT_TRUE(readBytes(written(original.get()), board));
    ASSERT_TRUE(board);
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(snapshotOf(*board).cells, snapshotOf(*original).cells);
    EXPECT_EQ(placeOf(*board), (Place{0, 4, 0, 0, 0})) << "cursor on the bottom row, window at the bottom";
    for (const Row* row : rowsOf(*board))
        for (const auto& cell : row->cells) EXPECT_EQ(cell.kind, 10);
}

TEST_F(BoardFile, ReadWindowFollowsTheZoomLevel) {
    std::unique_ptr<Board> board;
    // A 60-row board and a 20-row board give different places with the same capacity, so the
    // starting window depends on both the capacity and how many rows there are.
    ASSERT_TRUE(readBytes(written(boardOfRows(60).get()), board, kZoomedOutWindowRows));
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(placeOf(*board), (Place{0, 48, 0, 0, 0}));

    ASSERT_TRUE(readBytes(written(boardOfRows(20).get()), board, kZoomedOutWindowRows));
    EXPECT_EQ(placeOf(*board), (Place{0, 19, 0, 0, 0}));
}

struct ReadCase {
    const char* name;
    std::string bytes;
    bool accepted;
    std::string writtenBack;  // for accepted files
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class BoardFileReading : public BoardFile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(BoardFileReading, AcceptsOrRejects) {
    const ReadCase& c = GetParam();
    // On rejection the pointer must still hold this same three-row object, unchanged; on
    // acceptance a new board replaces it.
    auto previous = boardOfRows(3);
    Board* const previousBoard = previous.get();
    const Snapshot before = snapshotOf(*previous);

    std::unique_ptr<Board> board = std::move(previous);
    const bool result = readBytes(c.bytes, board);
    if (!c.accepted) {
        EXPECT_FALSE(result);
        EXPECT_EQ(board.get(), previousBoard) << "the previous board stays";
        EXPECT_EQ(snapshotOf(*board), before);
        return;
    }
    ASSERT_TRUE(result);
    ASSERT_NE(board.get(), previousBoard);
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(written(board.get()), c.writtenBack);
}

// Holds two lines with no CRLF after the second, the only form in which a final line end is not
// refused.
const std::string kTwoLines = kPainted + "\r\n" + kPlain;

// Line ends may be LF alone, stray CRs are skipped, and a Ctrl-Z byte ends the input only right
// after a complete line's last digit. The painted field takes 0 or 8 only, and cells are parted by
// exactly two spaces. A powerup byte is stored as the byte minus '0': 'A' (65) gives 17, 'z' gives
// 74, LF gives -38 and 0x03 gives -45. A value-0 cell keeps powerup 0 whatever its powerup byte.
INSTANTIATE_TEST_SUITE_P(
    Table, BoardFileReading,
    ::testing::Values(
        ReadCase{"OneLine", kPlain, true, kPlain},
        ReadCase{"TwoLines", kTwoLines, true, kTwoLines},
        ReadCase{"FinalCrLf", kTwoLines + "\r\n", false, ""},
        ReadCase{"FinalLf", kPlain + "\n", false, ""},
        ReadCase{"LfOnlyLineEnds", kPainted + "\n" + kPlain, true, kTwoLines},
        ReadCase{"CrAnywhere", "\r1\r 8\r\r 0" + kPainted.substr(5) + "\r\r\n" + kPlain + "\r", true, kTwoLines},
        ReadCase{"CtrlZAfterLastDigit", kTwoLines + "\x1A", true, kTwoLines},
        ReadCase{"CtrlZThenAnything", kPlain + "\x1A" + "garbage\r\n", true, kPlain},
        ReadCase{"CtrlZAfterFinalLineEnd", kPlain + "\r\n\x1A", false, ""},
        ReadCase{"CtrlZInsideALine", kPlain.substr(0, 20) + "\x1A" + kPlain.substr(20), false, ""},
        ReadCase{"EmptyFile", "", false, ""},
        ReadCase{"OnlyCtrlZ", "\x1A", false, ""},
        ReadCase{"EmptyCellWithPowerupDigit", lineStarting("0 0 4"), true, lineStarting("0 0 0")},
        ReadCase{"EmptyPaintedCell", lineStarting("0 8 0"), true, lineStarting("0 8 0")},
        ReadCase{"ValueAUnpainted", lineStarting("A 0 0"), true, lineStarting("1 0 0")},
        ReadCase{"ValueAPainted", lineStarting("A 8 3"), true, lineStarting("1 8 3")},
        ReadCase{"ValueColon", lineStarting(": 0 0"), true, lineStarting("1 0 0")},
        ReadCase{"ValueByteAF", lineStarting("\xAF 0 0"), true, lineStarting("1 0 0")},
        ReadCase{"ValueNine", lineStarting("9 8 5"), true, lineStarting("9 8 5")},
        ReadCase{"PaintedDigitOne", lineStarting("1 1 0"), false, ""},
        ReadCase{"PaintedDigitNine", lineStarting("1 9 0"), false, ""},
        ReadCase{"TabInsideACell", lineStarting("1\t8 0"), false, ""},
        ReadCase{"TabBetweenCells", "1 8 0\t " + kPlain.substr(7), false, ""},
        ReadCase{"OneSpaceBetweenCells", "1 8 0 " + kPlain.substr(7), false, ""},
        ReadCase{"ThreeSpacesBetweenCells", "1 8 0   " + kPlain.substr(7), false, ""},
        ReadCase{"PowerupLetterA", lineStarting("1 0 A"), true, lineStarting("1 0 17")},
        ReadCase{"PowerupNine", lineStarting("1 0 9"), true, lineStarting("1 0 9")},
        ReadCase{"PadPowerupLineFeed", lineStarting("1 0 \n"), true, lineStarting("1 0 -38")},
        ReadCase{"CutAfterLastSpaceOfEmptyCell", lineEnding("0 0 "), true, lineEnding("0 0 0")},
        ReadCase{"CutAfterLastSpaceOfPad", lineEnding("1 0 "), false, ""},
        ReadCase{"CutAtAnEmptyCellBeforeTheLast", kPlain.substr(0, 7) + "0 0 ", false, ""},
        ReadCase{"SixCells", kPlain.substr(0, 40), false, ""},
        ReadCase{"EightCells", kPlain + "  1 0 0", false, ""},
        ReadCase{"SecondLineShort", kPainted + "\r\n1 0 0", false, ""},
        ReadCase{"EmptyLineBetween", kPainted + "\r\n\r\n" + kPlain, false, ""},
        // Cells nothing could draw are refused.
        ReadCase{"ValueBelowZeroDigit", lineStarting("/ 0 0"), false, ""},
        ReadCase{"ValueSpace", " 1 0 0" + kPlain.substr(5), false, ""},
        ReadCase{"ValueByteB0", lineStarting("\xB0 0 0"), false, ""},
        ReadCase{"ValueByteFF", lineStarting("\xFF 0 0"), false, ""},
        ReadCase{"PowerupByte02", lineStarting("1 0 \x02"), false, ""},
        ReadCase{"PowerupByte03", lineStarting("1 0 \x03"), true, lineStarting("1 0 -45")},
        ReadCase{"PowerupLowercaseZ", lineStarting("1 0 z"), true, lineStarting("1 0 74")},
        ReadCase{"PowerupBrace", lineStarting("1 0 {"), false, ""},
        ReadCase{"PowerupByte80", lineStarting("1 0 \x80"), false, ""},
        ReadCase{"PowerupByteFF", lineStarting("1 0 \xFF"), false, ""},
        ReadCase{"EmptyCellPowerupByteNotLookedAt", lineStarting("0 0 \x01"), true, lineStarting("0 0 0")}),
    testsupport::NamedCase{});

TEST_F(BoardFile, PowerupLetterWrittenBackNoLongerReads) {
    std::unique_ptr<Board> board;
    // The letter becomes 17, which is written back as two digits, and that longer cell no longer
    // fits the line format.
    ASSERT_TRUE(readBytes(lineStarting("2 8 A"), board));
    EXPECT_EQ(board->firstRow->cells[0].powerup, 17);
    const std::string back = written(board.get());
    EXPECT_EQ(back, lineStarting("2 8 17"));
    EXPECT_FALSE(readBytes(back, board));
}

TEST_F(BoardFile, ReadCellsLandInTheirRowsAndColumns) {
    const std::string file = "1 8 0  3 0 2  0 0 0  1 0 0  1 0 0  1 0 0  9 8 5\r\n" + kPlain;
    std::unique_ptr<Board> board;
    ASSERT_TRUE(readBytes(file, board));
    ASSERT_EQ(board->rowCount, 2);
    // The file's first line becomes the last row, and painted 8 is held in memory as 1; the plain
    // second line equals a default Row.
    EXPECT_EQ(rowText(*board->lastRow), "1 1 0  3 0 2  0 0 0  1 0 0  1 0 0  1 0 0  9 1 5");
    EXPECT_EQ(rowText(*board->firstRow), rowText(Row{}));
}

TEST_F(BoardFile, MemoryRunningOutFailsTheReadAndKeepsTheBoard) {
    const std::string file = written(boardOfRows(5).get());
    // Reading five rows needs more than five nothrow allocations, so each of these limits makes
    // the read fail, and the deallocation count shows that every allocation that succeeded was
    // freed again.
    for (long successes : {0L, 1L, 3L, 5L}) {
        auto board = boardOfRows(2);
        Board* const kept = board.get();
        const Snapshot before = snapshotOf(*board);
        const long freedBefore = allocation_probe::deallocations();
        bool result = true;
        {
            allocation_probe::FailNothrowAfter limit(successes);
            result = readBytes(file, board);
        }
        EXPECT_EQ(allocation_probe::deallocations() - freedBefore, successes)
            << "whatever was made is freed again";
        EXPECT_FALSE(result) << successes;
        EXPECT_EQ(board.get(), kept);
        EXPECT_EQ(snapshotOf(*board), before);
    }
}

TEST_F(BoardFile, LargeBoardRoundTrip) {
    auto original = boardOfRows(40000);
    // Row 1's last cell becomes an empty painted cell, "0 8 0", so the file is not one uniform
    // pattern.
    original->firstRow->next->cells[6] = {10, 0, 1, 0};
    const std::string file = written(original.get());
    // 49 * 40000 - 2 = 1,959,998 bytes.
    EXPECT_EQ(file.size(), 49u * 40000 - 2);
    std::unique_ptr<Board> board;
    ASSERT_TRUE(readBytes(file, board));
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(board->rowCount, 40000);
    EXPECT_EQ(written(board.get()), file);
}

TEST_F(BoardFile, RoundTripThroughAFileOnDisk) {
    ScratchDir dir;
    std::unique_ptr<Board> original;
    boardedit::newDefaultBoard(original);
    // A single-digit value and powerup still take five bytes, so the file stays at 733 bytes.
    original->lastRow->cells[3] = {10, 4, 0, 5};
    {
        pc::SafeReplace file;
        ASSERT_TRUE(file.open(dir.path("level1")));
        pc::TextWriter out(file);
        ASSERT_TRUE(writeBoard(original.get(), out));
        // The file is committed before the block ends, so the read below finds the finished file
        // under its name.
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(dir.read("level1").size(), 733u);

    pc::TextReader in;
    ASSERT_TRUE(in.open(dir.path("level1")));
    std::unique_ptr<Board> board;
    ASSERT_TRUE(readBoard(in, board));
    EXPECT_EQ(snapshotOf(*board).cells, snapshotOf(*original).cells);
}

}  // namespace
}  // namespace boardtest
