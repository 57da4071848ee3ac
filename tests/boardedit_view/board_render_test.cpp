/*
 * Pixel-exact checks of drawBoardEditorScreen. Each test sets up a board, the view and editing
 * state and the pointer, draws through the fixture's draw() and reads back single pixels. The test
 * sheet paints every frame as a solid block in a colour of its frame number, with a blank top row
 * and left column, so a pixel's colour shows which frame covers it and whether that frame was
 * copied whole or laid over with transparency. The tests cover the zoomed-in cell layers and
 * scroll offset, the zoomed-out blocks, the powerup and value columns, drawing without a board,
 * out-of-range cell numbers and the drag icon.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "boardedit/board_render.h"
#include "display/input.h"
#include "tests/boardedit_view/view_fixture.h"

using namespace boardedit;
using namespace viewtest;
using display::kFrameCursor;
using display::kFramePad;
using display::kFramePaintedPad;
using display::powerupFrame;

namespace {

using Picture = display::BackBuffer;

// Top screen row of each of the five zoomed-in pads at scroll offset 0, 32 apart; row 2's pad
// starts at 92.
constexpr int kPadRowsY[] = {28, 60, 92, 124, 156};

// Zoomed-in columns are 32 pixels apart from x 4, so column 6 starts at 196 and its value frame
// ends at 196 + 29 = 225, left of the black strip checked from 230.
int columnX(int j) { return 4 + 32 * j; }
// Zoomed-out blocks are 5 by 2 pixels on a 7 by 4 pitch, leaving 2-pixel gaps both ways.
int outColumnX(int j) { return 4 + 7 * j; }
int outRowY(int k) { return 6 + 4 * k; }

class RenderTest : public ViewTest {
protected:
    std::unique_ptr<Board> board;

    void SetUp() override {
        ViewTest::SetUp();
        newDefaultBoard(board);
    }
    // Draws the whole editor screen for b, which may be null, with the fixture's run state and the
    // current pointer, and returns the back buffer by value so earlier pictures survive later
    // draws.
    Picture draw(const Board* b) {
        drawBoardEditorScreen(screen, b, testSheet(), runState.view, runState.editing, display::pointerPosition());
        return screen.pixels();
    }
    Picture draw() { return draw(board.get()); }
};

// ---- Zoomed in ----------------------------------------------------------

TEST_F(RenderTest, DefaultBoardZoomedInShowsFivePaintedRowsAndTheCursorTopLeft) {
    draw();
    for (int k = 0; k < 5; ++k) {
        const int padY = kPadRowsY[k];
        for (int j = 0; j < 7; ++j) {
            const int x = columnX(j);
            SCOPED_TRACE("row " + std::to_string(k) + " column " + std::to_string(j));
            // The pad is copied whole, its hole row included.
            EXPECT_EQ(pixel(x + 1, padY), 0);
            // The pad's hole row at padY is black, so the pad is copied opaque from padY and its
            // last row is 13 below, the bottom of the 14-row frame.
            EXPECT_EQ(pixel(x + 1, padY + 1), frameColor(kFramePaintedPad));
            EXPECT_EQ(pixel(x + 5, padY + 13), frameColor(kFramePaintedPad));
            // The value lies over the pad and lets it show through its holes.
            EXPECT_EQ(pixel(x + 7, padY + 5), frameColor(1));
            // x+6 is the value frame's hole column, so that frame sits at (x+6, padY+4) and
            // reaches x+29, padY+17, past the pad's right and bottom edges.
            EXPECT_EQ(pixel(x + 6, padY + 5), frameColor(kFramePaintedPad));
            EXPECT_EQ(pixel(x + 29, padY + 17), frameColor(1));
            // Nothing above the pad but the cursor, and no powerup.
            const bool cursor = k == 0 && j == 0;
            // The cursor frame starts 12 rows above the pad; a powerup's first visible row would
            // be padY-7, so a 0 at x+9 there means no powerup.
            EXPECT_EQ(pixel(x + 3, padY - 11), cursor ? frameColor(kFrameCursor) : 0);
            EXPECT_EQ(pixel(x + 9, padY - 7), cursor ? frameColor(kFrameCursor) : 0);
        }
    }
    // The cursor marker lies over the top of its pad.
    EXPECT_EQ(pixel(7, 29), frameColor(kFrameCursor));
    EXPECT_EQ(pixel(7, 30), frameColor(kFramePaintedPad));
    // Below the fifth row and between the board and the columns: black.
    for (int y = 174; y < 200; ++y)
        for (int x = 0; x < 250; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    // The strip x 230..249 lies between the board's last value frames and the powerup column at
    // 250.
    for (int y = 0; y < 200; ++y)
        for (int x = 230; x < 250; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
}

TEST_F(RenderTest, CellSpritesStackPadValuePowerupCursor) {
    // Cell 2 gets value 4, stays unpainted and gets powerup 3, and the cursor moves onto it so all
    // four layers meet in one cell; y is 4 because this row's pad starts at y + 24 = 28.
    board->currentRow->cells[2] = Cell{10, 4, 0, 3};
    board->cursorColumn = 2;
    draw();
    const int x = columnX(2), y = 4;
    EXPECT_EQ(pixel(x + 1, y + 25), frameColor(kFramePad));   // unpainted pad
    EXPECT_EQ(pixel(x + 1, y + 37), frameColor(kFramePad));
    EXPECT_EQ(pixel(x + 9, y + 29), frameColor(powerupFrame(3)));  // powerup over pad and value
    EXPECT_EQ(pixel(x + 8, y + 29), frameColor(4));           // powerup hole shows the value
    EXPECT_EQ(pixel(x + 29, y + 35), frameColor(4));          // value below the powerup
    EXPECT_EQ(pixel(x + 3, y + 13), frameColor(kFrameCursor));  // cursor over everything
    EXPECT_EQ(pixel(x + 9, y + 25), frameColor(kFrameCursor));
    EXPECT_EQ(pixel(x + 26, y + 17), frameColor(powerupFrame(3)));
}

TEST_F(RenderTest, EmptyCellShowsOnlyTheCursor) {
    board->currentRow->setRowValues(0);
    draw();
    for (int x = 0; x < 230; ++x)
        for (int y = 0; y < 60; ++y) {
            // The cursor frame's hole row and column fall on y 16 and x 6, leaving 23 by 13
            // visible pixels; with every value 0 in the row no pad or value is drawn.
            const bool cursor = x >= 7 && x < 30 && y >= 17 && y < 30;
            ASSERT_EQ(pixel(x, y), cursor ? frameColor(kFrameCursor) : 0) << x << "," << y;
        }
}

TEST_F(RenderTest, ScrollOffsetMovesTheZoomedInPictureDown) {
    const Picture before = draw();
    // With offset 12 the board area, x below 240, is the offset-0 picture moved 12 rows down with
    // black above it.
    board->scrollOffset = 12;
    const Picture after = draw();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t expected;
            if (x >= 240) expected = before[y * 320 + x];  // the columns stay
            else expected = y < 12 ? 0 : before[(y - 12) * 320 + x];
            ASSERT_EQ(after[y * 320 + x], expected) << x << "," << y;
        }
}

TEST_F(RenderTest, LargestOffsetDrawsTheBottomRowToTheScreenEdge) {
    // The fifth pad starts at 156 + 31 = 187, and its value frame, rows 191..204, is cut at the
    // last screen row 199.
    board->scrollOffset = 31;
    draw();
    // The fifth row's pad starts at 187; its value runs off the bottom.
    EXPECT_EQ(pixel(5, 188), frameColor(kFramePaintedPad));
    EXPECT_EQ(pixel(11, 199), frameColor(1));
    EXPECT_EQ(pixel(5, 199), frameColor(kFramePaintedPad));
}

TEST_F(RenderTest, WindowShorterThanFiveRowsDrawsOnlyItsRows) {
    // Two rows of unpainted value-1 pads at 28 and 60; the second's value frame ends at 60 + 17 =
    // 77, so everything from 78 down is black.
    board = padBoard(2);
    draw();
    EXPECT_EQ(pixel(5, 29), frameColor(kFramePad));
    EXPECT_EQ(pixel(5, 61), frameColor(kFramePad));
    for (int y = 78; y < 200; ++y)
        for (int x = 0; x < 230; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
}

// ---- Zoomed out ---------------------------------------------------------

TEST_F(RenderTest, DefaultBoardZoomedOutIsFifteenRowsOfBlocks) {
    toggleZoom(board.get(), runState);
    draw();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 240; ++x) {
            uint8_t expected = 0;
            // The y >= 6 and x >= 4 guards are needed because integer division truncates toward
            // zero: without them y = 3 would give k = 0 and count as block row 0.
            const int k = (y - 6) / 4, j = (x - 4) / 7;
            const bool inBlock = y >= 6 && (y - 6) % 4 < 2 && k < 15 && x >= 4 && (x - 4) % 7 < 5 && j < 7;
            // 63 for the cursor block at row 0, column 0, 15 (the unpainted-pad colour of the next
            // test) for rows 5 to 9, 31 elsewhere; all lie below 100, so no sprite colour can
            // match them.
            if (inBlock) expected = (k == 0 && j == 0) ? 63 : (k >= 5 && k < 10) ? 15 : 31;
            ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
        }
}

TEST_F(RenderTest, ZoomedOutColorsByFirstRuleThatApplies) {
    toggleZoom(board.get(), runState);
    Row* top = board->topRow;
    top->cells[0].powerup = 2;            // the cursor cell: green all the same
    top->cells[1] = Cell{10, 1, 1, 4};    // painted with a powerup: blue
    top->cells[2] = Cell{10, 3, 0, 0};    // unpainted pad: mid grey
    top->cells[3] = Cell{10, 0, 1, 0};    // empty (even if painted): nothing
    draw();
    EXPECT_EQ(pixel(outColumnX(0), 6), 63);
    EXPECT_EQ(pixel(outColumnX(1) + 4, 7), 95);
    EXPECT_EQ(pixel(outColumnX(2), 6), 15);
    EXPECT_EQ(pixel(outColumnX(3), 6), 0);
    // Cell 4 is left as the default board has it and keeps colour 31.
    EXPECT_EQ(pixel(outColumnX(4), 6), 31);
    // Block size 5 x 2.
    EXPECT_EQ(pixel(outColumnX(4) + 5, 6), 0);
    EXPECT_EQ(pixel(outColumnX(4), 8), 0);
}

TEST_F(RenderTest, ZoomedOutIgnoresTheOffset) {
    toggleZoom(board.get(), runState);
    const Picture before = draw();
    board->scrollOffset = 12;
    // Zoomed out, the picture is identical whatever the scroll offset.
    EXPECT_TRUE(draw() == before);
}

TEST_F(RenderTest, ZoomedOutDrawsFortyNineRowsDownToTheBottomEdge) {
    // Sixty rows exceed what fits: row 48 starts at y 198 and its second line is 199, the screen's
    // last.
    board = padBoard(60);
    toggleZoom(board.get(), runState);
    draw();
    const int x = outColumnX(1);
    for (int k = 0; k < 49; ++k) EXPECT_EQ(pixel(x, outRowY(k)), 15) << "row " << k;
    EXPECT_EQ(outRowY(48), 198);
    EXPECT_EQ(pixel(x, 199), 15);
}

// ---- The columns --------------------------------------------------------

TEST_F(RenderTest, PowerupColumnIconsOverlapDownwards) {
    draw();
    for (int i = 1; i <= 5; ++i) {
        // Icon i is copied whole 10 rows below icon i-1, so its black hole row overwrites row 10
        // of the 14-row icon above.
        const int y = 20 + 10 * (i - 1);
        EXPECT_EQ(pixel(250, y), 0);  // copied with its hole row
        EXPECT_EQ(pixel(251, y + 1), frameColor(powerupFrame(i)));
        EXPECT_EQ(pixel(273, y + 9), frameColor(powerupFrame(i)));
    }
    // Nothing follows icon 5 at y 60, so all its rows through 73 remain; x 274 lies just right of
    // the 24-wide icons that start at 250.
    EXPECT_EQ(pixel(251, 73), frameColor(powerupFrame(5)));  // the last one whole
    EXPECT_EQ(pixel(251, 74), 0);
    EXPECT_EQ(pixel(274, 30), 0);
}

TEST_F(RenderTest, ValueColumnShowsEachEntryAndMarksTheBrush) {
    runState.editing.brushValue = 0;
    draw();
    for (int k = 0; k <= 10; ++k) {
        const int y = 4 + 14 * k;
        SCOPED_TRACE("entry " + std::to_string(k));
        // Entry 10 is a painted pad with value 1; entries 0..9 are unpainted pads with value k.
        // Value 0 draws no value frame, so the pad shows at 287 and x 309, right of the 24-wide
        // pad, stays black.
        const int pad = k == 10 ? kFramePaintedPad : kFramePad;
        EXPECT_EQ(pixel(281, y + 1), frameColor(pad));
        const int value = k == 10 ? 1 : k;
        EXPECT_EQ(pixel(287, y + 5), value == 0 ? frameColor(pad) : frameColor(value));
        EXPECT_EQ(pixel(309, y + 17), value == 0 ? 0 : frameColor(value));
        // Only the marker's left ten columns show, and only at the brush's entry.
        EXPECT_EQ(pixel(275, y + 1), k == 0 ? frameColor(kFrameCursor) : 0);
        EXPECT_EQ(pixel(279, y + 13), k == 0 ? frameColor(kFrameCursor) : 0);
    }
}

TEST_F(RenderTest, BrushOutsideTheColumnMarksNothing) {
    // 12, 18, -1 and 11 all lie outside entries 0..10, so no marker pixel may appear in x 274..279
    // on any row.
    for (int8_t brush : {int8_t{12}, int8_t{9 + 9}, int8_t{-1}, int8_t{11}}) {
        runState.editing.brushValue = brush;
        draw();
        for (int y = 0; y < 200; ++y)
            for (int x = 274; x < 280; ++x) ASSERT_EQ(pixel(x, y), 0) << int(brush) << ": " << x << "," << y;
    }
    runState.editing.brushValue = 10;
    draw();
    // Brush 10 marks the last entry at y 4 + 140; the marker's visible columns reach left to x
    // 271.
    EXPECT_EQ(pixel(271, 4 + 140 + 1), frameColor(kFrameCursor));
}

// ---- Without a board ----------------------------------------------------

TEST_F(RenderTest, WithoutABoardOnlyTheColumnsAreDrawn) {
    const Picture withBoard = draw();
    Board empty;
    // A null board and a default-constructed Board must both leave x below 240 black in both
    // views, while the columns match the picture drawn with the default board.
    for (const Board* b : {static_cast<const Board*>(nullptr), static_cast<const Board*>(&empty)}) {
        for (bool zoomed : {false, true}) {
            runState.view = zoomed ? kZoomedOut : kZoomedIn;
            const Picture p = draw(b);
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    ASSERT_EQ(p[y * 320 + x], x < 240 ? 0 : withBoard[y * 320 + x]) << x << "," << y;
        }
    }
}

TEST_F(RenderTest, CellNumbersWithoutAFrameDrawNothing) {
    // A hand-made board file can put anything into a cell.
    board->currentRow->cells[1] = Cell{10, -3, 7, 100};
    board->currentRow->cells[2] = Cell{10, 2, 1, -60};
    draw();
    const int x1 = columnX(1), x2 = columnX(2);
    EXPECT_EQ(pixel(x1 + 1, 29), frameColor(17));  // pad frame 10 + 7
    EXPECT_EQ(pixel(x1 + 7, 33), frameColor(17));  // no value frame -3
    EXPECT_EQ(pixel(x1 + 9, 21), 0);                // no powerup frame 145
    EXPECT_EQ(pixel(x2 + 7, 33), frameColor(2));
    EXPECT_EQ(pixel(x2 + 9, 21), 0);                // no powerup frame -15
}

// ---- The drag icon ------------------------------------------------------

TEST_F(RenderTest, DragIconIsDrawnLastAtThePointer) {
    runState.editing.draggedPowerup = static_cast<int8_t>(powerupFrame(2));
    pointerAt(255, 25);  // over the powerup column
    draw();
    // The icon frame sits 4 left of and 5 above the pointer, here at (251, 20), so its visible
    // pixels run 252..274 and 21..33.
    EXPECT_EQ(pixel(252, 21), frameColor(powerupFrame(2)));
    EXPECT_EQ(pixel(274, 33), frameColor(powerupFrame(2)));
    // Column 251 is the drag icon's hole column, so powerup icon 1 beneath it shows through; the
    // drag icon is drawn after the columns.
    EXPECT_EQ(pixel(251, 21), frameColor(powerupFrame(1)));  // through the icon's hole column
    pointerAt(12, 40);  // over the top-left pad and the cursor
    draw();
    EXPECT_EQ(pixel(9, 36), frameColor(powerupFrame(2)));
    EXPECT_EQ(pixel(30, 48), frameColor(powerupFrame(2)));
    // Pointer (12, 40) puts the icon's hole column at x 8, inside the top-left painted pad at
    // 4..27.
    EXPECT_EQ(pixel(8, 36), frameColor(kFramePaintedPad));  // through the hole column
}

TEST_F(RenderTest, DragIconAtTheScreenEdgesIsCutOff) {
    const int frame = powerupFrame(5);
    const Picture plain = draw();
    runState.editing.draggedPowerup = static_cast<int8_t>(frame);
    const int corners[][2] = {{0, 0}, {319, 0}, {0, 199}, {319, 199}, {160, 0}, {0, 100}, {319, 100}, {160, 199}};
    for (const auto& c : corners) {
        pointerAt(c[0], c[1]);
        const Picture p = draw();
        // At pointer (0, 0) the frame starts at (-4, -5), so only its columns 4..23 and rows 5..13
        // land on screen.
        const int left = c[0] - 4, top = c[1] - 5;
        int iconPixels = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const int px = x - left, py = y - top;
                // Every pixel is either a visible icon pixel or equals the picture without the
                // icon, which checks both the clipping and that nothing else changes.
                const bool inIcon = px >= 0 && px < 24 && py >= 0 && py < 14 && !isFrameHole(px, py);
                iconPixels += inIcon;
                ASSERT_EQ(p[y * 320 + x], inIcon ? frameColor(frame) : plain[y * 320 + x])
                    << "pointer " << c[0] << "," << c[1] << " at " << x << "," << y;
            }
        // Each pointer position tested leaves part of the icon on screen.
        EXPECT_GT(iconPixels, 0);
    }
}

TEST_F(RenderTest, DrawingTwiceGivesTheSamePicture) {
    board->currentRow->cells[3].powerup = 1;
    runState.editing.brushValue = 7;
    const Picture first = draw();
    EXPECT_TRUE(draw() == first);
    // Drawing twice gives the same picture, and the board still passes the invariant check
    // afterwards.
    EXPECT_EQ(boardInvariantViolation(*board), "");
}

}  // namespace
