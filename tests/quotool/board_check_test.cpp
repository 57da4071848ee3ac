// quotool board check on good, bad and odd board files: the exit status and
// the exact lines it prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pc_files/scratch_dir.h"
#include "tests/quotool/quotool_runner.h"
#include "tests/support/case_name.h"

namespace {

using quotooltest::runQuotool;

// Lines as the editor writes them.
const std::string kPads = "1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0";
// Each row holds seven cells of three bytes (value, painted, powerup) joined by single spaces,
// with two spaces between cells, so a full line is 7 × 5 + 6 × 2 = 47 bytes. That is why the cases
// cut it with substr(5) (one cell gone) and substr(12) (two cells gone).
const std::string kMixed = "1 8 0  3 0 2  0 0 0  9 8 5  0 8 0  1 0 0  2 0 1";
// Lines are separated by CR LF, never ended by one: a trailing kEnd is an error (FinalLineEnd).
const std::string kEnd = "\r\n";

// One board file and what checking it must produce. The exit status is 1 only for errors; warnings
// leave it 0.
struct CheckCase {
    const char* name;
    std::string bytes;
    int status;
    // Each output line starts with "F:", which named() turns into the real file name.
    std::string out;  // with "F" for the file's name
};

// Errors print one line and stop there. Warnings of the same kind are reported once, at their
// first line, with "(and on N more lines)" counting the rest. Different kinds are printed in line
// order.
const CheckCase kCases[] = {
    // What the editor writes.
    {"OneRow", kPads, 0, ""},
    {"ThreeRows", kPads + kEnd + kMixed + kEnd + kPads, 0, ""},
    // What it refuses: one line, at the first bad byte.
    {"Empty", "", 1, "F:1: the file is empty\n"},
    {"FinalLineEnd", kPads + kEnd + kPads + kEnd, 1, "F:2: line end after the last line (the editor writes none)\n"},
    {"ValueBelowZero", kPads + kEnd + "1 0 0  / 0 0" + kPads.substr(12), 1,
     "F:2: value byte '/' is not a pad value (cell 2)\n"},
    {"ValueHighByte", kPads + kEnd + "\xB5 0 0" + kPads.substr(5), 1,
     "F:2: value byte 0xB5 is not a pad value (cell 1)\n"},
    {"PaintedNeitherZeroNorEight", kPads + kEnd + kPads + kEnd + "1 0 0  1 0 0  1 5 0" + kPads.substr(19), 1,
     "F:3: painted byte '5' is neither '0' nor '8' (cell 3)\n"},
    {"TabForASpace", "1\t0 0" + kPads.substr(5), 1, "F:1: a tab where a space belongs (cell 1)\n"},
    {"OneSpaceBetweenCells", "1 0 0 1 0 0" + kPads.substr(12), 1, "F:1: '1' where a space belongs (cell 1)\n"},
    {"LineTooShort", kPads + kEnd + kPads.substr(0, 40) + kEnd + kPads, 1, "F:2: line too short\n"},
    {"FileEndsInALine", kPads + kEnd + kPads.substr(0, 20), 1,
     "F:2: line too short: the file ends in the middle of it\n"},
    {"LineTooLong", kPads + "  1 0 0", 1, "F:1: line too long: more than seven cells\n"},
    {"JunkAtTheLineEnd", kPads + "x", 1, "F:1: 'x' after the seventh cell, where the line should end\n"},
    {"EmptyLine", kPads + kEnd + kEnd + kPads, 1, "F:2: empty line\n"},
    {"PowerupWithoutAFrame", "1 0 ~" + kPads.substr(5), 1,
     "F:1: powerup byte '~' is no powerup the sprite sheet can draw (cell 1)\n"},
    {"LineEndAsAPowerupThenTooShort", kPads + kEnd + "1 0 " + kEnd + kPads, 1, "F:2: line too short\n"},
    // What it accepts but never writes: warnings, status 0.
    {"ForeignPowerup", kPads + kEnd + "1 0 7" + kPads.substr(5) + kEnd + "1 0 A" + kPads.substr(5), 0,
     "F:2: warning: powerup 7 in cell 1 is not one of the editor's five (and on 1 more line)\n"},
    {"ValueAboveNine", kPads + kEnd + "1 0 0  A 8 0" + kPads.substr(12), 0,
     "F:2: warning: value byte above '9' in cell 2 reads as value 1\n"},
    {"PowerupOnAnEmptyCell", "0 0 4" + kPads.substr(5), 0, "F:1: warning: powerup byte of the empty cell 1 is ignored\n"},
    {"LastEmptyCellCutShort", kPads.substr(0, 42) + "0 0 ", 0,
     "F:1: warning: the last cell's powerup digit is missing\n"},
    {"LineFeedsWithoutReturn", kPads + "\n" + kPads + "\n" + kPads + "\n" + kPads, 0,
     "F:1: warning: line end without CR (the editor writes CR LF) (and on 2 more lines)\n"},
    {"StrayReturn", kPads + kEnd + "1 0\r 0" + kPads.substr(5), 0, "F:2: warning: CR byte inside a line is ignored\n"},
    {"CtrlZAtTheEnd", kPads + "\x1A", 0, "F:1: warning: byte 0x1A (Ctrl-Z) at the end (the editor writes none)\n"},
    {"CtrlZBeforeJunk", kPads + kEnd + kPads + "\x1A" + kEnd + "junk", 0,
     "F:2: warning: byte 0x1A (Ctrl-Z) ends the board; the 6 bytes after it are ignored\n"},
    {"LineEndAsAPowerup", kPads + kEnd + "1 0 " + kEnd + kPads.substr(5) + kEnd + kPads, 0,
     "F:2: warning: powerup -38 in cell 1 is not one of the editor's five\n"
     "F:2: warning: line end taken as the powerup of cell 1, so the row goes on on the next line\n"},
    {"SeveralKindsInLineOrder", kPads + kEnd + "1 0 9" + kPads.substr(5) + "\n" + "0 0 3" + kPads.substr(5), 0,
     "F:2: warning: powerup 9 in cell 1 is not one of the editor's five\n"
     "F:2: warning: line end without CR (the editor writes CR LF)\n"
     "F:3: warning: powerup byte of the empty cell 1 is ignored\n"},
};

// Replaces only the "F" of an "F:" at the start of a line, so "F:2: x\nF:3: y" becomes "board:2:
// x\nboard:3: y". The next search starts after the inserted name, so a name that itself contains
// "F:" is not rewritten again.
std::string named(std::string text, const std::string& name) {
    for (std::size_t at = text.find("F:"); at != std::string::npos; at = text.find("F:", at + name.size()))
        if (at == 0 || text[at - 1] == '\n') text.replace(at, 1, name);
    return text;
}

// Makes gtest show just the case name, not the raw board bytes, in parameter output.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class BoardCheck : public testing::TestWithParam<CheckCase> {};

// Writes the case to a file called "board" and runs the tool from that scratch folder. Stderr must
// stay empty even for errors, because every finding goes to stdout.
TEST_P(BoardCheck, PrintsTheLinesAndStatus) {
    const CheckCase& c = GetParam();
    ScratchDir dir;
    dir.write("board", c.bytes);
    const auto run = runQuotool({"board", "check", "board"}, dir.path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, named(c.out, "board"));
    EXPECT_EQ(run.err, "");
}

// Under --strict, the expected output is the normal one with "warning: " (9 bytes, after the ": ")
// cut out of each line. Every warning is still printed, not just the first. The status is 1
// whenever anything at all is printed.
TEST_P(BoardCheck, StrictMakesWarningsErrors) {
    const CheckCase& c = GetParam();
    ScratchDir dir;
    dir.write("board", c.bytes);
    const auto run = runQuotool({"board", "check", "--strict", "board"}, dir.path());
    std::string expected = named(c.out, "board");
    // at is set in the loop condition before each use; each pass removes one "warning: " until
    // none are left.
    for (std::size_t at; (at = expected.find(": warning: ")) != std::string::npos;) expected.erase(at + 2, 9);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.status, c.out.empty() ? 0 : 1);
}

// --quiet must keep the status of the normal run while printing nothing on either stream.
TEST_P(BoardCheck, QuietPrintsNothing) {
    const CheckCase& c = GetParam();
    ScratchDir dir;
    dir.write("board", c.bytes);
    const auto run = runQuotool({"board", "check", "--quiet", "board"}, dir.path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out + run.err, "");
}

// Runs every case in kCases under all three tests above.
INSTANTIATE_TEST_SUITE_P(Quotool, BoardCheck, testing::ValuesIn(kCases),
                         testsupport::NamedCase{});

// Files are reported in the order given, each on its own. A missing file and a folder get a line
// without a line number. One failing file makes the status 1, but the files after it are still
// checked.
TEST(QuotoolBoardCheckFiles, EachFileIsCheckedOnItsOwn) {
    ScratchDir dir;
    dir.write("good", kPads);
    dir.write("bad", kPads + kEnd);
    dir.write("odd", "1 0 8" + kPads.substr(5));
    std::filesystem::create_directory(dir.path("folder"));
    const auto run = runQuotool({"board", "check", "bad", "missing", "folder", "good", "odd"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "bad:1: line end after the last line (the editor writes none)\n"
              "missing: no such file\n"
              "folder: is a folder\n"
              "odd:1: warning: powerup 8 in cell 1 is not one of the editor's five\n");
}

// 220,000 rows of 49 bytes (47 plus CR LF) come to about 10.8 MB.
TEST(QuotoolBoardCheckFiles, LongBoardsAreReadPieceByPiece) {
    // Over ten megabytes: the file is read in pieces, and with 220,000 rows
    // some CR LF pairs fall on the seam between two.
    constexpr int kRows = 220000;
    std::string withReturns, withoutReturns;
    for (int i = 0; i < kRows; ++i) {
        // The separator goes before every row but the first, so neither file ends in a line end.
        withReturns += (i ? kEnd : "") + kMixed;
        withoutReturns += (i ? "\n" : "") + kMixed;
    }
    ScratchDir dir;
    dir.write("crlf", withReturns);
    dir.write("lf", withoutReturns + "\x1A");
    const auto run = runQuotool({"board", "check", "crlf", "lf"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "lf:1: warning: line end without CR (the editor writes CR LF) (and on 219998 more lines)\n"
              "lf:220000: warning: byte 0x1A (Ctrl-Z) at the end (the editor writes none)\n");
}

// "level1" exists but "LEVEL1" is not found: names are matched case-sensitively.
TEST(QuotoolBoardCheckFiles, NamesAreTakenAsWrittenNotAsOnDos) {
    ScratchDir dir;
    dir.write("level1", kPads);
    EXPECT_EQ(runQuotool({"board", "check", "LEVEL1"}, dir.path()).out, "LEVEL1: no such file\n");
}

// With --strict, even a warning in a shipped board would fail this test. The paths are absolute,
// so no working folder is needed.
TEST(QuotoolBoardCheckFiles, ShippedBoardsAreClean) {
    const std::string dat = std::string(QUOBBLE_SOURCE_DIR) + "/content/dat/";
    const auto run = runQuotool({"board", "check", "--strict", dat + "level1", dat + "level2", dat + "level3",
                                 dat + "showcase"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

}  // namespace
