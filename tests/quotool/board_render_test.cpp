// quotool board render through the real program: the picture it draws, the
// rows and scale asked for, and what it refuses without writing anything.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "boardedit/board_file.h"
#include "boardedit/board_render.h"
#include "boardedit/view_state.h"
#include "display/screen.h"
#include "tests/pc_files/scratch_dir.h"
#include "tests/quotool/indexed_png.h"
#include "tests/quotool/quotool_runner.h"
#include "tests/support/case_name.h"
#include "tests/support/file_faults.h"

namespace {

using quotooltest::commandOutput;
using quotooltest::readIndexedPng;
using quotooltest::runQuotool;

const std::string kContent = std::string(QUOBBLE_SOURCE_DIR) + "/content/";
// One full board line of seven cells, three numbers each. The "bad" board puts a single cell
// between two of these, so its second line is the one too short.
const std::string kPads = "1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0";

// A folder with the shipped sheet as default.pix and the board "b".
class Render : public testing::Test {
protected:
    // Each test starts from fresh copies of the shipped sheet and showcase board, so cases that
    // write, link or lock files here leave the inputs of other cases untouched.
    void SetUp() override {
        std::filesystem::copy_file(kContent + "default.pix", dir.path("default.pix"));
        std::filesystem::copy_file(kContent + "dat/showcase", dir.path("b"));
    }
    // The arguments are taken by value, so the caller's vector is not changed when "board render"
    // is put in front. Running in the scratch folder makes every relative name in a case resolve
    // there.
    quotooltest::Run render(std::vector<std::string> args) {
        args.insert(args.begin(), {"board", "render"});
        return runQuotool(args, dir.path());
    }
    // Rows of the board file, top row first.
    int64_t rowsOf(const std::string& name) {
        const std::string text = dir.read(name);
        // Counts newlines plus one, so the file must not end with a newline. Example: "a\r\nb" has
        // one '\n' and gives 2 rows; a trailing newline would count one row too many.
        return std::count(text.begin(), text.end(), '\n') + 1;
    }
    ScratchDir dir;
};

// Renders the whole board. Success means status 0, nothing on either stream, and an empty answer
// from the golden comparison.
TEST_F(Render, ShowcaseBoardAsTheGoldenPicture) {
    const auto run = render({"b", "-o", "b.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(quotooltest::compareWithGoldenPng(dir.path("b.png"), "quotool_board_showcase"), "");
}

TEST_F(Render, BottomRowsAreWhatTheZoomedInEditorShows) {
    // The editor's own picture of the board's bottom five rows, without the
    // cursor: the board read as the editor reads it, drawn by the editor.
    pc::TextReader in;
    ASSERT_TRUE(in.open(dir.path("b")));
    std::unique_ptr<boardedit::Board> board;
    ASSERT_TRUE(boardedit::readBoard(in, board));
    // Cleared before drawing, so the reference picture and the program's picture match cell for
    // cell.
    board->currentRow = nullptr;
    display::SpriteSheet sheet{};
    ASSERT_TRUE(display::loadSpriteSheet(dir.path("default.pix"), sheet));
    const auto editorScreen = std::make_unique<display::Screen>();
    // The editor draws at kZoomedIn, the zoom whose 32-pixel rows match the render. The two empty
    // arguments pass no further state.
    boardedit::drawBoardEditorScreen(*editorScreen, board.get(), sheet, boardedit::kZoomedIn, {}, {});
    const display::BackBuffer& screen = editorScreen->pixels();

    // Rows 1 to 5 are the bottom five rows of the board.
    ASSERT_EQ(render({"b", "-o", "b.png", "--rows", "1:5"}).status, 0);
    const auto png = readIndexedPng(dir.path("b.png"));
    // Five rows of 32 pixels give 160. The width is not compared with the screen: each picture
    // column x is checked against screen column x directly.
    ASSERT_EQ(png.height, 5u * 32u);
    // The window's top row has its grid square at y 4; the picture starts 13
    // pixels into the square.
    for (uint32_t y = 0; y < png.height; ++y)
        for (uint32_t x = 0; x < png.width; ++x)
            ASSERT_EQ(png.at(x, y), screen[(y + 17) * display::kScreenWidth + x]) << x << "," << y;
}

TEST_F(Render, OtherProgramsSeeAnEightBitPalettePicture) {
    ASSERT_EQ(render({"b", "-o", "b.png"}).status, 0);
    // The width of 232 is the seven 32-pixel cell slots plus a 4-pixel margin on each side. With
    // the 29-row showcase board this expects "232 928 8 Palette".
    const std::string expected = "232 " + std::to_string(32 * rowsOf("b")) + " 8 Palette";
    EXPECT_EQ(commandOutput("identify -format '%w %h %z %[type]' " + dir.path("b.png")), expected);
    const auto png = readIndexedPng(dir.path("b.png"));
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
    // The palette has all 256 entries, not only the colours in use.
    EXPECT_EQ(png.palette.size(), 256u);
    // No transparency data is written, so every index draws opaque.
    EXPECT_TRUE(png.alpha.empty());
}

TEST_F(Render, RowsAreCountedFromTheBottom) {
    ASSERT_EQ(render({"b", "-o", "all.png"}).status, 0);
    const int64_t rows = rowsOf("b");
    ASSERT_GE(rows, 4);
    ASSERT_EQ(render({"b", "-o", "part.png", "--rows", "2:3"}).status, 0);
    // "N:" leaves the upper end open, to the top row; ":1" leaves the lower end open, from row 1.
    // Here both ask for a single row.
    ASSERT_EQ(render({"b", "-o", "top.png", "--rows", std::to_string(rows) + ":"}).status, 0);
    ASSERT_EQ(render({"b", "-o", "bottom.png", "--rows", ":1"}).status, 0);
    const auto all = readIndexedPng(dir.path("all.png"));
    struct Piece {
        const char* name;
        int64_t bottomRow;  // the lowest row it shows
        int64_t count;
    };
    for (const Piece& piece : {Piece{"part.png", 2, 2}, Piece{"top.png", rows, 1}, Piece{"bottom.png", 1, 1}}) {
        const auto part = readIndexedPng(dir.path(piece.name));
        ASSERT_EQ(part.width, all.width) << piece.name;
        ASSERT_EQ(part.height, 32 * piece.count) << piece.name;
        // Row r (from 1 at the bottom) lies (rows - r) bands below the top.
        const int64_t top = 32 * (rows - (piece.bottomRow + piece.count - 1));
        for (uint32_t y = 0; y < part.height; ++y)
            for (uint32_t x = 0; x < part.width; ++x)
                ASSERT_EQ(part.at(x, y), all.at(x, static_cast<uint32_t>(top + y))) << piece.name << " " << x << "," << y;
    }
}

TEST_F(Render, PictureOverAMillionRowsIsWrittenWithAWarning) {
    // 31,251 rows of 32 pixels: just over what libpng's readers take unless
    // told otherwise. Empty cells, so the picture is all black and quick.
    std::string board = "0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0";
    // Starts at 1 because the first row is already in the string. Rows are joined with "\r\n",
    // giving 31,251 rows and 31,251 × 32 = 1,000,032 pixels.
    for (int i = 1; i < 31251; ++i) board += "\r\n0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0";
    dir.write("long", board);
    const auto run = render({"long", "-o", "long.png"});
    EXPECT_EQ(run.status, 0);
    // The warning is the whole of standard error, and the status stays 0: the picture is still
    // written.
    EXPECT_EQ(run.err, "quotool: warning: long.png is 1000032 pixels tall; many programs refuse pictures over 1000000\n");
    const auto png = readIndexedPng(dir.path("long.png"));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.height, 1000032u);
    // One row fewer is no warning.
    dir.write("shorter", board.substr(board.find('\n') + 1));
    EXPECT_EQ(render({"shorter", "-o", "shorter.png"}).err, "");
}

TEST_F(Render, ScaleMakesEveryPixelASquare) {
    ASSERT_EQ(render({"b", "-o", "one.png", "--rows", "1:2"}).status, 0);
    // Uses the same two rows as one.png, so each scaled pixel has a source pixel to compare with.
    ASSERT_EQ(render({"b", "-o", "three.png", "--rows", "1:2", "--scale", "3"}).status, 0);
    const auto one = readIndexedPng(dir.path("one.png"));
    const auto three = readIndexedPng(dir.path("three.png"));
    ASSERT_EQ(three.width, 3 * one.width);
    ASSERT_EQ(three.height, 3 * one.height);
    for (uint32_t y = 0; y < three.height; ++y)
        for (uint32_t x = 0; x < three.width; ++x) ASSERT_EQ(three.at(x, y), one.at(x / 3, y / 3)) << x << "," << y;
}

TEST_F(Render, SheetIsTheOneNamedWithTheLoadRule) {
    // A sheet of one colour of shade 0 draws nothing: the load rule makes it
    // transparent, and opaque pads become black.
    dir.write("black.pix", std::string(40320, '\x20'));
    // Uses the short spelling "-s"; the green case uses "--sheet", so both spellings are checked.
    ASSERT_EQ(render({"b", "-o", "b.png", "-s", "black.pix"}).status, 0);
    const auto png = readIndexedPng(dir.path("b.png"));
    ASSERT_TRUE(png.ok);
    EXPECT_TRUE(std::all_of(png.pixels.begin(), png.pixels.end(), [](uint8_t p) { return p == 0; }));
    // A sheet of one bright colour shows the pads.
    dir.write("green.pix", std::string(40320, '\x3F'));
    ASSERT_EQ(render({"b", "-o", "g.png", "--sheet", "green.pix"}).status, 0);
    const auto green = readIndexedPng(dir.path("g.png"));
    // The byte repeated in the sheet turns up as a palette index somewhere in the picture.
    EXPECT_TRUE(std::any_of(green.pixels.begin(), green.pixels.end(), [](uint8_t p) { return p == 0x3F; }));
}

// Status 1 marks a bad input or output, status 2 a wrong command line. The err text is matched as
// a prefix of standard error only.
struct Refusal {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* err;
};

// The link cases, the folder cases and the "bad" board rely on the files the parameterised test
// creates. RowsPastTheTop relies on the board having 29 rows.
const Refusal kRefusals[] = {
    {"OutputIsTheBoard", {"b", "-o", "b"}, 1, "quotool: b: is the input b, not written\n"},
    {"OutputIsTheBoardByAnotherName", {"b", "-o", "./sub/../b"}, 1, "quotool: ./sub/../b: is the input b, not written\n"},
    {"OutputIsTheBoardThroughALink", {"b", "-o", "link"}, 1, "quotool: link: is the input b, not written\n"},
    {"OutputIsTheBoardThroughAHardLink", {"b", "-o", "hard"}, 1, "quotool: hard: is the input b, not written\n"},
    {"OutputIsTheSheet", {"b", "-o", "default.pix"}, 1, "quotool: default.pix: is the input default.pix, not written\n"},
    {"OutputInAMissingFolder", {"b", "-o", "none/b.png"}, 1,
     "quotool: none/b.png: can't write: No such file or directory\n"},
    {"OutputIsAFolder", {"b", "-o", "sub"}, 1, "quotool: sub: can't write: it is a folder\n"},
    {"BadBoard", {"bad", "-o", "b.png"}, 1, "quotool: bad:2: line too short\n"},
    {"MissingBoard", {"nothing", "-o", "b.png"}, 1, "quotool: nothing: no such file\n"},
    {"MissingSheet", {"b", "-o", "b.png", "-s", "none.pix"}, 1,
     "quotool: none.pix: can't read the sprite sheet: no such file\n"},
    {"RowsPastTheTop", {"b", "-o", "b.png", "--rows", "2:999"}, 1, "quotool: b: has 29 rows; --rows 2:999 asks for more\n"},
    {"RowsBackwards", {"b", "-o", "b.png", "--rows", "3:2"}, 2,
     "quotool board render: --rows takes FIRST:LAST, rows counted from 1, not '3:2'\n"},
    {"RowsFromZero", {"b", "-o", "b.png", "--rows", "0:2"}, 2,
     "quotool board render: --rows takes FIRST:LAST, rows counted from 1, not '0:2'\n"},
    {"ScaleTooLarge", {"b", "-o", "b.png", "--scale", "17"}, 2,
     "quotool board render: --scale takes a whole number from 1 to 16, not '17'\n"},
    {"ScaleNotANumber", {"b", "-o", "b.png", "--scale", "2x"}, 2,
     "quotool board render: --scale takes a whole number from 1 to 16, not '2x'\n"},
    {"NoOutput", {"b"}, 2, "quotool board render: no output named (-o OUT.png)\n"},
    {"NoBoard", {"-o", "b.png"}, 2, "quotool board render: no board file named\n"},
    {"TwoBoards", {"b", "b", "-o", "b.png"}, 2, "quotool board render: one board file at a time\n"},
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class RenderRefusal : public Render, public testing::WithParamInterface<Refusal> {};

TEST_P(RenderRefusal, SaysWhyAndWritesNothing) {
    const Refusal& r = GetParam();
    dir.write("bad", kPads + "\r\n1 0 0\r\n" + kPads);
    std::filesystem::create_directory(dir.path("sub"));
    // The link target "b" is relative, so it resolves inside the scratch folder.
    std::filesystem::create_symlink("b", dir.path("link"));
    std::filesystem::create_hard_link(dir.path("b"), dir.path("hard"));
    ASSERT_EQ(rowsOf("b"), 29);
    // Taken after all setup files exist, so only changes made by the run itself show up in the
    // comparison.
    const auto before = testsupport::folderContents(dir.path());
    const auto run = render(r.args);
    EXPECT_EQ(run.status, r.status);
    const std::string err(r.err);
    // A prefix match lets the program add text after the expected line.
    EXPECT_EQ(run.err.substr(0, err.size()), err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(testsupport::folderContents(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Quotool, RenderRefusal, testing::ValuesIn(kRefusals),
                         testsupport::NamedCase{});

TEST_F(Render, UnwritableFolderLeavesTheOldPicture) {
    // A file of the same name in the writable folder must survive as well.
    dir.write("b.png", "old");
    std::filesystem::create_directory(dir.path("ro"));
    dir.write("ro/b.png", "old");
    const auto before = testsupport::folderContents(dir.path());
    {
        testsupport::ReadOnlyFolder readOnly(dir.path("ro"));
        // Checks the folder really refuses writes, so that the expected failure tests the program.
        ASSERT_TRUE(readOnly.readOnly());
        const auto run = render({"b", "-o", "ro/b.png"});
        EXPECT_EQ(run.status, 1);
        // Only the start is fixed: rfind at position 0 equals 0 exactly when err begins with this
        // text. The system's reason follows it.
        EXPECT_EQ(run.err.rfind("quotool: ro/b.png: can't write: ", 0), 0u) << run.err;
    }
    // Both "old" files are unchanged, and nothing new was left in either folder.
    EXPECT_EQ(testsupport::folderContents(dir.path()), before);
}

TEST_F(Render, FullDiskLeavesTheOldPicture) {
    dir.write("b.png", "old");
    const auto before = testsupport::folderContents(dir.path());
    quotooltest::Run run;
    {
        // The child inherits the limit: its file can't grow past 2 KiB.
        testsupport::FileSizeLimit limit(2048);
        // At scale 4 the picture is sixteen times the pixels of scale 1, enough to pass the 2 KiB
        // limit.
        run = render({"b", "-o", "b.png", "--scale", "4"});
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quotool: b.png: error writing: File too large\n");
    // b.png still holds "old", and no other file was left behind.
    EXPECT_EQ(testsupport::folderContents(dir.path()), before);
}

}  // namespace
