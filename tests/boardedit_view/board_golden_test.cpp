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
    static const bool loaded = static_cast<bool>(display::loadSpriteSheet(QUOBBLE_SOURCE_DIR "/content/default.pix", sheet));
    EXPECT_TRUE(loaded) << "content/default.pix";
    return sheet;
}

class BoardGoldenTest : public ViewTest {
protected:
    Quoboard q{screen, shippedSheet(), runState};

    void SetUp() override {
        ViewTest::SetUp();
        ASSERT_TRUE(screen.init(display::kBoardEditorScreen));
        newDefaultBoard(q.board);
    }
    void TearDown() override {
        screen.restoreTextMode();
        ViewTest::TearDown();
    }
    void expectPicture(const char* name) {
        q.drawScreen();
        screen.present();
        EXPECT_EQ(testsupport::compareWithGolden(machine.lastFrame(), name), "");
    }
};

TEST_F(BoardGoldenTest, DefaultBoardZoomedIn) { expectPicture("quoboard_board_zoomed_in"); }

TEST_F(BoardGoldenTest, DefaultBoardZoomedOut) {
    toggleZoom(q.board.get(), runState);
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

// A block of rows 10 to 13 of the default board (the cursor on 13, two
// rows below the top), holding a powerup, an empty cell and an unpainted
// row; drawn zoomed in and out it must hide none of them.
class MarkedBlockGolden : public BoardGoldenTest {
protected:
    void SetUp() override {
        BoardGoldenTest::SetUp();
        Row* r13 = q.board->lastRow->prev->prev;
        Row* r10 = r13->prev->prev->prev;
        r13->cells[1].powerup = 3;
        r13->prev->cells[5].value = 0;
        r13->prev->prev->cells[0].powerup = 5;
        q.board->currentRow = r10;
        q.block.mark(*q.board);
        q.board->currentRow = r13;
        q.board->cursorColumn = 2;
    }
};

TEST_F(MarkedBlockGolden, ZoomedIn) { expectPicture("quoboard_block_zoomed_in"); }

TEST_F(MarkedBlockGolden, ZoomedOut) {
    toggleZoom(q.board.get(), runState);
    expectPicture("quoboard_block_zoomed_out");
}

}  // namespace
