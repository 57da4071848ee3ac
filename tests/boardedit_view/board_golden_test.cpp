#include <gtest/gtest.h>

#include "boardedit/quoboard.h"
#include "tests/boardedit_view/view_fixture.h"
#include "tests/support/golden.h"

using namespace boardedit;
using namespace viewtest;

namespace {

// The pictures are drawn with the sprite sheet the editor ships with.
const display::SpriteSheet& shippedSheet() {
    static display::SpriteSheet sheet{};
    static const bool loaded = display::loadSpriteSheet(QUOBBLE_SOURCE_DIR "/content/default.pix", sheet);
    EXPECT_TRUE(loaded) << "content/default.pix";
    return sheet;
}

class BoardGoldenTest : public ViewTest {
protected:
    Quoboard q{shippedSheet()};

    void SetUp() override {
        ViewTest::SetUp();
        ASSERT_TRUE(display::initScreen(display::kBoardEditorScreen));
        newDefaultBoard(q.board);
    }
    void TearDown() override {
        display::restoreTextMode();
        display::resetScreen();
        ViewTest::TearDown();
    }
    void expectPicture(const char* name) {
        q.drawScreen();
        display::presentBackBuffer();
        EXPECT_EQ(testsupport::compareWithGolden(machine.lastFrame(), name), "");
    }
};

TEST_F(BoardGoldenTest, DefaultBoardZoomedIn) { expectPicture("quoboard_board_zoomed_in"); }

TEST_F(BoardGoldenTest, DefaultBoardZoomedOut) {
    toggleZoom(q.board.get());
    expectPicture("quoboard_board_zoomed_out");
}

TEST_F(BoardGoldenTest, PowerupDraggedOverTheBoard) {
    Row* top = q.board->topRow;
    top->cells[2].powerup = 1;
    top->prev->cells[4].powerup = 4;
    top->prev->prev->cells[5].value = 0;
    runState.editing.brushValue = 10;
    runState.editing.brushPainted = 1;
    runState.editing.draggedPowerup = static_cast<int8_t>(display::powerupFrame(2));
    pointerAt(150, 85);
    expectPicture("quoboard_drag");
}

}  // namespace
