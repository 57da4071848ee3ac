// The board preview. Its picture is the board editor's own screen: the
// editor loads a sample board and is steered with its commands; the preview,
// given the board as the editor would save it and the editor's window,
// cursor and brush, draws the same screen, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "boardedit/board_file.h"
#include "boardedit/quoboard.h"
#include "boardedit/run_state.h"
#include "boardedit/view_state.h"
#include "content/tools/board_preview.h"
#include "content/tools/board_text.h"
#include "display/screen.h"
#include "pc/dos_file.h"
#include "pc/headless/headless_backend.h"
#include "tests/support/case_name.h"

namespace {

using boardedit::Command;

const std::string kDatDir = std::string(QUOBBLE_SOURCE_DIR) + "/content/dat/";

// The file's line of a row: 0 for the board's top row.
int lineOf(const boardedit::Board& board, const boardedit::Row* row) {
    int line = 0;
    for (const boardedit::Row* r = board.lastRow; r != row; r = r->prev) ++line;
    return line;
}

struct Steering {
    const char* name;
    const char* board;
    std::vector<Command> commands;
};

std::vector<Command> repeated(Command command, int times) { return std::vector<Command>(times, command); }

std::vector<Command> joined(std::initializer_list<std::vector<Command>> parts) {
    std::vector<Command> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A one-line board as the editor writes it.
const std::string kOneLineBoard = "1 0 0  2 8 1  0 0 0  9 0 5  1 8 0  3 0 2  4 0 0";

class BoardPreview : public ::testing::Test {
protected:
    void SetUp() override {
        pc::useBackend(&machine);
        display::mousePresent = false;
        ASSERT_TRUE(display::loadSpriteSheet(std::string(QUOBBLE_SOURCE_DIR) + "/content/default.pix", sheet));
        ASSERT_TRUE(editorScreen->init(display::kBoardEditorScreen));
    }
    void TearDown() override {
        editorScreen->restoreTextMode();
        display::mousePresent = false;
        pc::useBackend(nullptr);
    }

    pc::HeadlessBackend machine;
    display::SpriteSheet sheet{};
    // The editor's run state.
    const std::unique_ptr<boardedit::RunState> ownRunState = std::make_unique<boardedit::RunState>();
    boardedit::RunState& runState = *ownRunState;
    // The editor's screen, and the preview's own.
    std::unique_ptr<display::Screen> editorScreen = std::make_unique<display::Screen>();
    std::unique_ptr<display::Screen> preview = std::make_unique<display::Screen>();
};

class SteeredEditor : public BoardPreview, public ::testing::WithParamInterface<Steering> {};

TEST_P(SteeredEditor, PreviewDrawsTheEditorsScreen) {
    std::string file;
    ASSERT_TRUE(content::readFileBytes(kDatDir + GetParam().board, file));
    boardedit::Quoboard editor(*editorScreen, sheet, runState);
    pc::TextReader in(file);
    ASSERT_TRUE(editor.readDocument(in));
    for (Command command : GetParam().commands) ASSERT_FALSE(editor.executeCommand(command));
    editor.drawScreen();
    editorScreen->present();
    const pc::VideoMemory shown = machine.lastFrame().video;

    pc::StringSink saved;
    pc::TextWriter out(saved);
    ASSERT_TRUE(boardedit::writeBoard(editor.board.get(), out));
    const boardedit::Board& board = *editor.board;
    const content::BoardPreviewView window{lineOf(board, board.topRow), board.cursorColumn,
                                           lineOf(board, board.currentRow), runState.editing.brushValue};

    // Whatever the back buffer held before, the preview draws all of it,
    // and on its own screen only.
    preview->pixels().fill(0x55);
    editorScreen->pixels().fill(0x33);
    std::string error;
    ASSERT_TRUE(content::drawBoardPreview(saved.bytes(), window, sheet, *preview, error)) << error;
    EXPECT_EQ(std::count(editorScreen->pixels().begin(), editorScreen->pixels().end(), 0x33), display::kScreenBytes)
        << "the editor's screen is left alone";
    const display::BackBuffer& drawn = preview->pixels();
    for (int i = 0; i < display::kScreenBytes; ++i)
        ASSERT_EQ(drawn[i], shown[i]) << "at x " << i % display::kScreenWidth << ", y " << i / display::kScreenWidth
                                      << "; window from line " << window.topLine << ", cursor " << window.cursorColumn
                                      << " on line " << window.cursorLine << ", brush " << window.brush;
}

INSTANTIATE_TEST_SUITE_P(
    SampleBoards, SteeredEditor,
    ::testing::Values(
        // As loaded: the window at the bottom, the cursor in its first cell.
        Steering{"AsLoaded", "level2", {}},
        // The cursor walks up past the window, which follows it; the brush
        // is picked up from the cells and put down again.
        Steering{"CursorUpPastTheWindow", "showcase", joined({repeated(Command::Up, 8), repeated(Command::Right, 4),
                                     repeated(Command::ValueUp, 3), {Command::Powerup}})},
        // Zooming out and in again puts the window around the cursor.
        Steering{"WindowAroundTheCursor", "level3", joined({repeated(Command::Up, 14), {Command::Zoom, Command::Zoom},
                                   repeated(Command::Right, 6), {Command::ValueDown}})},
        // The top of the board, where the window holds the first lines.
        Steering{"TopOfTheBoard", "level1", joined({repeated(Command::Up, 30), {Command::Right, Command::Powerup}})}),
    testsupport::NamedCase{});

TEST_F(BoardPreview, RefusesWhatItCannotDrawAndLeavesTheBackBufferAlone) {
    struct Refusal {
        std::string text;
        int topLine;
        const char* error;
    };
    for (const Refusal& r : {Refusal{"1 0 0  2 0 0", 0, "line 1, byte 1: a line has 47 bytes, this one 12"},
                             Refusal{kOneLineBoard, -1, "the top line is 0 or more, not -1"}}) {
        preview->pixels().fill(0x55);
        std::string error;
        EXPECT_FALSE(content::drawBoardPreview(r.text, {r.topLine, 2, 0, 3}, sheet, *preview, error));
        EXPECT_EQ(error, r.error);
        EXPECT_EQ(std::count(preview->pixels().begin(), preview->pixels().end(), 0x55), display::kScreenBytes);
    }
}

}  // namespace
