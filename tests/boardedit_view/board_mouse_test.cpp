/*
 * Tests the board editor's mouse handling by moving a simulated pointer, pressing and releasing
 * buttons, and running one `handleMouse` pass after each step through `PointerSteps`. After every
 * pass, the board is checked for consistency whenever one exists. The cases cover painting pads
 * with the brush, picking brush entries and powerups from the two side columns, and dragging
 * powerups to where they land or are lost. They also cover the band below the window, zoomed-out
 * hits, edge-scroll commands, the editor without a board, and the pure hit tests `boardArea`,
 * `cellPart`, `rowAt` and `columnAt`. State shared between steps lives in `runState.editing`
 * (brush, draw mode, dragged powerup) and in `q.redraw`/`q.modified`, which tests zero with
 * `clearFlags` just before the step they measure.
 */
#include <gtest/gtest.h>

#include "boardedit/board_mouse.h"
#include "boardedit/quoboard.h"
#include "tests/boardedit_view/view_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/pointer_steps.h"

using namespace boardedit;
using namespace viewtest;

namespace {

// Button indices given to the pointer steps' press and release.
constexpr uint8_t kLeft = 0, kRight = 1;

// `draggedPowerup` holds a sprite frame, not a powerup number, so expectations convert through
// `powerupFrame`.
int8_t draggedFrame(int powerup) { return static_cast<int8_t>(display::powerupFrame(powerup)); }

struct Point {
    int x, y;
};

// Screen points of the zoomed-in grid square of window row k, column j.
Point padPoint(int k, int j, int offset = 0) { return {4 + 32 * j + 10, offset + 32 * k + 32}; }
// Zoomed in, a grid square is 32 pixels square, board x is screen x minus 4, and board y is screen
// y minus 8 minus the offset. So `padPoint` lands at (10, 24) inside its square, on the pad, and
// this point lands at (12, 17), on the icon strip above the pad.
Point iconPoint(int k, int j, int offset = 0) { return {4 + 32 * j + 12, offset + 32 * k + 25}; }
// Board (28, 24) inside the square: past the pad's right edge at 24, yet still in column j's
// square, so drops there belong to it.
Point columnGapPoint(int k, int j) { return {4 + 32 * j + 28, 32 * k + 32}; }
// Board (10, 6) inside the square: above both the pad and the icon strip.
Point rowGapPoint(int k, int j) { return {4 + 32 * j + 10, 32 * k + 14}; }
// Zoomed out: a block, and the grid square's top-left pixel.
Point blockPoint(int k, int j) { return {4 + 7 * j + 2, 6 + 4 * k}; }
// Board (7j, 4k) zoomed out: y % 4 is 0, so this corner is outside the pad, which needs y % 4 >=
// 2.
Point outSquarePoint(int k, int j) { return {4 + 7 * j, 4 + 4 * k}; }

// Fixture holding a Quoboard on a default board with the test sprite sheet; the pointer helpers
// below route every step through `pass`.
class MouseTest : public ViewTest {
protected:
    Quoboard q{screen, testSheet(), runState};

    void SetUp() override {
        ViewTest::SetUp();
        newDefaultBoard(q.board);
        int16_t buttons = 0;
        // Mouse detection runs once per test; its button output is not checked here.
        display::detectMouse(buttons);
    }

    Board& board() { return *q.board; }
    // Cell j of the k-th row shown in the window, counting from the top row as 0.
    Cell& cell(int k, int j) { return screenRow(board(), k)->cells[j]; }

    // One pass of the main loop's mouse handling; the board stays sound.
    Command pass() {
        // The board is only checked when one is present, since a test can drop it.
        const Command command = q.handleMouse();
        if (q.board) {
            EXPECT_BOARD_CONSISTENT(*q.board);
        }
        return command;
    }
    // Zeroed before the step under test so that the flags reflect only that step.
    void clearFlags() { q.redraw = q.modified = 0; }
    // Each move, press and release made through `hand` runs one pass via this callback.
    testsupport::PointerSteps hand{[this] { pass(); }};
    void moveTo(Point p) { hand.moveTo(p.x, p.y); }
    void press(int button) { hand.press(button); }
    void release(int button) { hand.release(button); }
    void click(Point p, int button = kLeft) {
        moveTo(p);
        press(button);
        release(button);
    }
    void setBrush(int8_t value) {
        runState.editing.brushValue = value;
        // Entry 10 gives `brushPainted` 1; entries 0 to 9 give 0, as `ValueColumnTest` expects of
        // the value column.
        runState.editing.brushPainted = static_cast<uint8_t>(value / 10);
    }
};

// ---- Painting -----------------------------------------------------------

TEST_F(MouseTest, LeftPressOnAPadPaintsItAndMovesTheCursorThere) {
    // The cell starts out unlike the brush's result and carries powerup 2, so the press must
    // change value and painted but not the powerup.
    cell(2, 3) = Cell{10, 5, 0, 2};
    setBrush(10);
    moveTo(padPoint(2, 3));
    clearFlags();
    press(kLeft);
    EXPECT_EQ(board().currentRow, screenRow(board(), 2));
    EXPECT_EQ(board().cursorColumn, 3);
    EXPECT_EQ(cell(2, 3).value, 1);
    EXPECT_EQ(cell(2, 3).painted, 1);
    EXPECT_EQ(cell(2, 3).powerup, 2);  // a pad brush leaves the powerup
    EXPECT_EQ(q.modified, 1);
    EXPECT_EQ(q.redraw, 1);
    // A press on a pad turns draw mode on; the left release below turns it off.
    EXPECT_EQ(runState.editing.drawMode, 1);
    release(kLeft);
    EXPECT_EQ(runState.editing.drawMode, 0);
}

TEST_F(MouseTest, DraggingPaintsEveryPadCrossedUntilTheRelease) {
    setBrush(4);
    moveTo(padPoint(0, 1));
    press(kLeft);
    moveTo(padPoint(0, 2));
    moveTo(columnGapPoint(0, 2));  // between pads: nothing
    moveTo(padPoint(1, 2));
    EXPECT_EQ(board().currentRow, screenRow(board(), 1));
    EXPECT_EQ(board().cursorColumn, 2);
    release(kLeft);
    moveTo(padPoint(1, 3));  // button up: nothing
    // The three pads crossed with the button down get brush 4, which is unpainted.
    for (auto [k, j] : {std::pair{0, 1}, {0, 2}, {1, 2}}) {
        EXPECT_EQ(cell(k, j).value, 4) << k << "," << j;
        EXPECT_EQ(cell(k, j).painted, 0) << k << "," << j;
    }
    // Pads never crossed keep the default board's value 1, painted 1.
    EXPECT_EQ(cell(0, 3).value, 1);
    EXPECT_EQ(cell(1, 3).value, 1);
    EXPECT_EQ(cell(1, 3).painted, 1);
}

TEST_F(MouseTest, MovingWithTheButtonDownPaintsOnlyInDrawMode) {
    setBrush(4);
    moveTo({285, 30});
    press(kLeft);  // on the value column: picks entry 1, no draw mode
    // Entry 1 because (30 - 4) / 14 is 1: value entries are 14 pixels tall starting at y 4.
    EXPECT_EQ(runState.editing.brushValue, 1);
    cell(0, 4).value = 7;
    moveTo(padPoint(0, 4));
    EXPECT_EQ(cell(0, 4).value, 7);
    // Without draw mode, moving onto a pad neither paints it nor moves the cursor.
    EXPECT_EQ(board().cursorColumn, 0);
}

TEST_F(MouseTest, PressBetweenCellsTurnsOnDrawModeAndPaintsNothing) {
    setBrush(4);
    // One point in a column gap and one above a pad; neither lies on a pad.
    for (Point p : {columnGapPoint(1, 1), rowGapPoint(2, 2)}) {
        runState.editing.drawMode = 0;
        clearFlags();
        moveTo(p);
        press(kLeft);
        EXPECT_EQ(runState.editing.drawMode, 1);
        EXPECT_EQ(q.modified, 0);
        EXPECT_EQ(board().cursorColumn, 0);
        EXPECT_EQ(board().currentRow, board().topRow);
        release(kLeft);
    }
    EXPECT_EQ(cell(1, 1).value, 1);
    EXPECT_EQ(cell(2, 2).value, 1);
}

TEST_F(MouseTest, RightPressPaintsWithoutMovingTheCursorAndKeepsDrawMode) {
    setBrush(4);
    moveTo(padPoint(2, 5));
    clearFlags();
    press(kRight);
    EXPECT_EQ(cell(2, 5).value, 4);
    EXPECT_EQ(board().currentRow, board().topRow);
    EXPECT_EQ(board().cursorColumn, 0);
    EXPECT_EQ(q.modified, 1);
    EXPECT_EQ(q.redraw, 1);
    EXPECT_EQ(runState.editing.drawMode, 1);
    release(kRight);
    // Unlike the left button, the right release leaves draw mode on.
    EXPECT_EQ(runState.editing.drawMode, 1);

    // Between cells or off the board, the right button does nothing.
    runState.editing.drawMode = 0;
    clearFlags();
    // A column gap, the value column and the powerup column.
    for (Point p : {columnGapPoint(3, 3), Point{285, 30}, Point{254, 30}}) {
        click(p, kRight);
        EXPECT_EQ(runState.editing.drawMode, 0);
        EXPECT_EQ(q.modified, 0);
        EXPECT_EQ(q.redraw, 0);
        EXPECT_EQ(runState.editing.draggedPowerup, 0);
        EXPECT_EQ(runState.editing.brushValue, 4);
    }
}

TEST_F(MouseTest, ASecondClickOnTheSamePixelIsSeen) {
    setBrush(4);
    click(padPoint(1, 1));
    EXPECT_EQ(cell(1, 1).value, 4);
    cell(1, 1) = Cell{10, 1, 1, 0};
    runState.editing.drawMode = 1;  // as the draw-mode key would
    clearFlags();
    // The pointer has not moved, so the press must be seen as a button change alone.
    press(kLeft);  // the pointer not moved
    EXPECT_EQ(cell(1, 1).value, 4);
    EXPECT_EQ(q.modified, 1);
    release(kLeft);
    EXPECT_EQ(runState.editing.drawMode, 0) << "and so is its release";
}

TEST_F(MouseTest, AFirstPressAtTheTopLeftPixelIsSeen) {
    // Nothing lies there but the press still counts: it ends nothing, and
    // its release turns draw mode off.
    runState.editing.drawMode = 1;
    moveTo({0, 0});
    press(kLeft);
    release(kLeft);
    EXPECT_EQ(runState.editing.drawMode, 0);
}

TEST_F(MouseTest, TwoPowerupDragsDroppedOnTheSamePixelAreBothDropped) {
    // A nonzero value keeps the target a pad, since a powerup dropped on a cell of value 0 is
    // lost.
    cell(2, 4).value = 3;
    for (int powerup : {1, 3}) {
        // Powerup bands are 10 pixels tall from y 20, so this aims 2 pixels into band `powerup`.
        moveTo({252, 20 + 10 * (powerup - 1) + 2});
        press(kLeft);
        EXPECT_EQ(runState.editing.draggedPowerup, draggedFrame(powerup));
        moveTo(padPoint(3, 3));
        moveTo(padPoint(2, 4));
        release(kLeft);
        EXPECT_EQ(runState.editing.draggedPowerup, 0) << "nothing stuck to the pointer";
        EXPECT_EQ(cell(2, 4).powerup, powerup);
    }
}

TEST_F(MouseTest, APaintingDragEndingWhereTheLastEndedEndsDrawMode) {
    setBrush(4);
    // The second drag repeats the first exactly, and its release must still end draw mode.
    for (int i = 0; i < 2; ++i) {
        moveTo(padPoint(0, 0));
        press(kLeft);
        moveTo(padPoint(0, 2));
        release(kLeft);
        EXPECT_EQ(runState.editing.drawMode, 0) << "drag " << i;
    }
}

// A fast hand: the pointer is seen far apart, and every pad on the way
// between is painted, the cursor ending on the last.
TEST_F(MouseTest, AFastDragPaintsEveryPadOnTheWay) {
    setBrush(4);
    moveTo(padPoint(0, 0));
    press(kLeft);
    moveTo(padPoint(0, 6));  // one move across the row
    moveTo(padPoint(3, 6));  // and one down the column
    release(kLeft);
    // The move from column 0 to column 6 is a single step, so the pads in between are painted only
    // because the handler fills the path.
    for (int j = 0; j < kColumns; ++j) EXPECT_EQ(cell(0, j).value, 4) << "row 0, column " << j;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(cell(k, 6).value, 4) << "row " << k << ", column 6";
    // Cell (1, 5) sits beside the path from (0, 6) down to (3, 6) and is not touched.
    EXPECT_EQ(cell(1, 5).value, 1) << "beside the way";
    EXPECT_EQ(board().currentRow, screenRow(board(), 3));
    EXPECT_EQ(board().cursorColumn, 6);
}

TEST_F(MouseTest, AFastDragPaintsOnlyInDrawModeAndOnlyThePadsOnItsLine) {
    // Held from the value column (no draw mode: it picks brush 4) across
    // the board.
    moveTo({285, 4 + 14 * 4});
    press(kLeft);
    EXPECT_EQ(runState.editing.brushValue, 4);
    moveTo(padPoint(1, 0));
    release(kLeft);
    // No draw mode was started, so row 1 keeps value 1 although the drag crossed it.
    for (int j = 0; j < kColumns; ++j) EXPECT_EQ(cell(1, j).value, 1) << j;
    // A diagonal stroke paints the pads the line crosses, and only those.
    moveTo(padPoint(0, 0));
    press(kLeft);
    moveTo(padPoint(2, 2));
    release(kLeft);
    // The line from (0, 0) to (2, 2) passes through (1, 1), while (0, 2) and (2, 0) lie off it.
    EXPECT_EQ(cell(1, 1).value, 4);
    EXPECT_EQ(cell(2, 2).value, 4);
    EXPECT_EQ(cell(0, 2).value, 1);
    EXPECT_EQ(cell(2, 0).value, 1);
}

// ---- The columns --------------------------------------------------------

struct ColumnCase {
    int x, y;
    int8_t expected;  // dragged frame, or brush entry; -1 for nothing
};

// Gtest uses this to print a case in failure messages.
void PrintTo(const ColumnCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ") -> " << int(c.expected); }

std::string columnCaseName(const ::testing::TestParamInfo<ColumnCase>& c) {
    // Names each instantiated case after its point.
    return testsupport::pointName(c.param.x, c.param.y);
}

class PowerupColumnTest : public MouseTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(PowerupColumnTest, LeftPressStartsADragOfThatPowerup) {
    const ColumnCase c = GetParam();
    clearFlags();
    moveTo({c.x, c.y});
    press(kLeft);
    // A miss (-1) leaves no drag, no redraw and, like any column pick, no modification.
    EXPECT_EQ(runState.editing.draggedPowerup, c.expected < 0 ? 0 : c.expected);
    EXPECT_EQ(q.redraw, c.expected < 0 ? 0 : 1);
    EXPECT_EQ(q.modified, 0);
}

// The bands run from x 250 to 258, with frames 46 to 50 for y 20–29 up to 60–69. y 19, y 70, x
// 249, x 259 and x 260 miss.
INSTANTIATE_TEST_SUITE_P(Positions, PowerupColumnTest,
                         ::testing::Values(ColumnCase{250, 20, 46}, ColumnCase{258, 29, 46},
                                           ColumnCase{254, 30, 47}, ColumnCase{254, 59, 49},
                                           ColumnCase{254, 60, 50}, ColumnCase{250, 69, 50},
                                           ColumnCase{254, 70, -1}, ColumnCase{254, 19, -1},
                                           ColumnCase{249, 25, -1}, ColumnCase{259, 25, -1},
                                           ColumnCase{260, 25, -1}),
                         columnCaseName);

class ValueColumnTest : public MouseTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ValueColumnTest, LeftPressPicksTheEntry) {
    const ColumnCase c = GetParam();
    // Brush 5 stays in place when the press misses, and it differs from every entry hit here.
    setBrush(5);
    clearFlags();
    moveTo({c.x, c.y});
    press(kLeft);
    const int8_t expected = c.expected < 0 ? 5 : c.expected;
    EXPECT_EQ(runState.editing.brushValue, expected);
    // Only entry 10 sets the painted flag, matching `setBrush`.
    EXPECT_EQ(runState.editing.brushPainted, expected == 10 ? 1 : 0);
    EXPECT_EQ(q.redraw, c.expected < 0 ? 0 : 1);
    EXPECT_EQ(q.modified, 0);
    EXPECT_EQ(runState.editing.drawMode, 0);
}

// Entries span x 280 to 304, with entry 0 from y 4 to 17, entry 1 from 18, and entry 10 ending at
// 156.
INSTANTIATE_TEST_SUITE_P(Positions, ValueColumnTest,
                         ::testing::Values(ColumnCase{280, 4, 0}, ColumnCase{304, 17, 0}, ColumnCase{290, 18, 1},
                                           ColumnCase{290, 143, 9}, ColumnCase{280, 144, 10},
                                           ColumnCase{304, 156, 10}, ColumnCase{290, 157, -1},
                                           ColumnCase{290, 3, -1}, ColumnCase{279, 50, -1},
                                           ColumnCase{305, 50, -1}),
                         columnCaseName);

// ---- Dragging powerups --------------------------------------------------

TEST_F(MouseTest, PowerupLiftedFromACellAndReleasedOverItGoesBack) {
    cell(1, 2).powerup = 3;
    moveTo(iconPoint(1, 2));
    clearFlags();
    press(kLeft);
    EXPECT_EQ(runState.editing.draggedPowerup, draggedFrame(3));
    // Lifting takes the powerup off the cell and counts as a modification.
    EXPECT_EQ(cell(1, 2).powerup, 0);
    EXPECT_EQ(q.modified, 1);
    EXPECT_EQ(q.redraw, 1);
    EXPECT_EQ(runState.editing.drawMode, 0);  // lifting is no painting
    EXPECT_EQ(board().currentRow, board().topRow);

    clearFlags();
    moveTo(padPoint(1, 2));
    // Moving with a powerup held asks for a redraw only.
    EXPECT_EQ(q.redraw, 1);  // the icon follows
    EXPECT_EQ(q.modified, 0);
    release(kLeft);
    EXPECT_EQ(cell(1, 2).powerup, 3);
    EXPECT_EQ(runState.editing.draggedPowerup, 0);
    // The drag started with draw mode off, so the pad it crossed is not painted.
    EXPECT_EQ(cell(1, 2).value, 1);  // no paint on the way
}

TEST_F(MouseTest, PowerupFromTheColumnDropsOnAnotherCellReplacingItsOwn) {
    cell(3, 6).powerup = 1;
    // y 45 lies in the third powerup band.
    moveTo({254, 45});
    press(kLeft);
    // The cell's own powerup 1 is replaced below rather than kept.
    ASSERT_EQ(runState.editing.draggedPowerup, draggedFrame(3));
    moveTo(padPoint(3, 6));
    clearFlags();
    release(kLeft);
    EXPECT_EQ(cell(3, 6).powerup, 3);
    EXPECT_EQ(q.modified, 1);
    EXPECT_EQ(q.redraw, 1);
}

TEST_F(MouseTest, DropInTheGapLandsOnTheGridSquareUnderThePointer) {
    moveTo({254, 65});
    press(kLeft);
    moveTo(columnGapPoint(1, 2));
    release(kLeft);
    // A different pixel in the same fifth band starts the second drag.
    moveTo({255, 66});
    press(kLeft);
    moveTo(rowGapPoint(2, 4));
    release(kLeft);
    EXPECT_EQ(cell(1, 2).powerup, 5);
    EXPECT_EQ(cell(2, 4).powerup, 5);
    // Neither drop spills into the neighbouring square across the gap.
    EXPECT_EQ(cell(1, 3).powerup, 0);
    EXPECT_EQ(cell(3, 4).powerup, 0);
}

TEST_F(MouseTest, IconStripOfACellWithoutPowerupMovesTheCursorOnly) {
    setBrush(4);
    // Cell (3, 5) has no powerup, so its icon strip offers nothing to lift.
    moveTo(iconPoint(3, 5));
    clearFlags();
    press(kLeft);
    EXPECT_EQ(board().currentRow, screenRow(board(), 3));
    EXPECT_EQ(board().cursorColumn, 5);
    EXPECT_EQ(cell(3, 5).value, 1);
    EXPECT_EQ(q.redraw, 1);
    EXPECT_EQ(q.modified, 0);
    EXPECT_EQ(runState.editing.drawMode, 0);
    EXPECT_EQ(runState.editing.draggedPowerup, 0);
}

struct LostDrop {
    const char* name;
    Point at;
};

void PrintTo(const LostDrop& d, std::ostream* os) { *os << d.name << " (" << d.at.x << ", " << d.at.y << ")"; }

class LostDropTest : public MouseTest, public ::testing::WithParamInterface<LostDrop> {};

TEST_P(LostDropTest, PowerupIsLost) {
    // Value 0 makes this cell empty, one of the drop targets that lose the powerup.
    cell(1, 4) = Cell{10, 0, 0, 0};
    cell(0, 1).powerup = 2;
    Row* hidden = board().bottomRow->prev;  // the row below the window
    ASSERT_NE(hidden, nullptr);

    moveTo(iconPoint(0, 1));
    press(kLeft);
    ASSERT_EQ(runState.editing.draggedPowerup, draggedFrame(2));
    moveTo(GetParam().at);
    clearFlags();
    release(kLeft);
    EXPECT_EQ(runState.editing.draggedPowerup, 0);
    EXPECT_EQ(q.redraw, 1);
    EXPECT_EQ(cell(0, 1).powerup, 0);
    // The powerup must appear nowhere in the five window rows or in the row below them.
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j < kColumns; ++j) EXPECT_EQ(cell(k, j).powerup, 0) << k << "," << j;
    for (const Cell& c : hidden->cells) EXPECT_EQ(c.powerup, 0);
}

// Targets: an empty cell, x 221 just right of the board area, the two columns, x 3 left of it, y 3
// above it, and the band below the window.
INSTANTIATE_TEST_SUITE_P(Targets, LostDropTest,
                         ::testing::Values(LostDrop{"EmptyCell", padPoint(1, 4)}, LostDrop{"RightOfBoard", {221, 60}},
                                           LostDrop{"PowerupColumn", {254, 25}}, LostDrop{"ValueColumn", {290, 50}},
                                           LostDrop{"LeftEdge", {3, 60}}, LostDrop{"AboveBoard", {100, 3}},
                                           LostDrop{"BelowWindow", {14, 190}}),
                         testsupport::NamedCase{});

// ---- Below the window and zoomed out ------------------------------------

TEST_F(MouseTest, TheBandBelowTheWindowHitsNoRow) {
    setBrush(4);
    Row* hidden = board().bottomRow->prev;
    ASSERT_NE(hidden, nullptr);
    // Board y is 190 - 8 = 182, past the last window row, which ends at 159.
    moveTo({14, 190});  // where the hidden row's pad would be
    press(kLeft);
    EXPECT_EQ(board().currentRow, board().topRow);
    EXPECT_EQ(hidden->cells[0].value, 1);
    EXPECT_EQ(q.modified, 0);
    EXPECT_EQ(runState.editing.drawMode, 1);  // a press on a pad strip all the same
    moveTo({46, 195});               // drawing across it paints nothing either
    EXPECT_EQ(hidden->cells[1].value, 1);
    release(kLeft);
    // The right button paints nothing there either.
    click({46, 195}, kRight);
    EXPECT_EQ(hidden->cells[1].value, 1);
}

TEST_F(MouseTest, LargestOffsetBringsTheFifthRowsPadIntoReach) {
    setBrush(4);
    // With offset 31, board y is 190 - 8 - 31 = 151, which falls in row 4 (128 to 159) and on its
    // pad (151 % 32 = 23).
    board().scrollOffset = 31;
    moveTo({14, 190});
    press(kLeft);
    EXPECT_EQ(board().currentRow, screenRow(board(), 4));
    EXPECT_EQ(cell(4, 0).value, 4);
    release(kLeft);
}

TEST_F(MouseTest, ZoomedOutHitsIgnoreTheOffset) {
    toggleZoom(q.board.get(), runState);
    // Zoomed out, board coordinates are screen minus 4 on both axes, whatever the offset.
    board().scrollOffset = 9;
    setBrush(4);
    click(blockPoint(0, 1));
    EXPECT_EQ(cell(0, 1).value, 4);
    EXPECT_EQ(board().currentRow, board().topRow);
    EXPECT_EQ(board().cursorColumn, 1);
    click(blockPoint(10, 2));
    EXPECT_EQ(cell(10, 2).value, 4);
    EXPECT_EQ(board().currentRow, screenRow(board(), 10));
    // The row above the hit row is unchanged, so the offset did not shift the hit.
    EXPECT_EQ(cell(9, 2).value, 1);
}

TEST_F(MouseTest, ZoomedOutPowerupsCanBeDroppedButNotLifted) {
    toggleZoom(q.board.get(), runState);
    setBrush(10);  // keeps powerups when it paints
    cell(0, 3).powerup = 2;
    // Every pixel of the 7 by 4 square is clicked, and none of them lifts the powerup.
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 7; ++dx) {
            const Point square = outSquarePoint(0, 3);
            click({square.x + dx, square.y + dy});
            ASSERT_EQ(runState.editing.draggedPowerup, 0) << dx << "," << dy;
            ASSERT_EQ(cell(0, 3).powerup, 2) << dx << "," << dy;
        }
    moveTo({254, 45});
    press(kLeft);
    moveTo(outSquarePoint(2, 5));  // the grid square's corner, off the block
    release(kLeft);
    EXPECT_EQ(cell(2, 5).powerup, 3);
    EXPECT_EQ(runState.editing.draggedPowerup, 0);
}

// ---- Edge scrolling -----------------------------------------------------

TEST_F(MouseTest, PointerOnTheTopOrBottomRowAsksForAScrollEveryPass) {
    // Screen y 0 asks for ScrollUp and y 199 for ScrollDown; all other rows ask for nothing.
    pointerAt(100, 0);
    EXPECT_EQ(pass(), Command::ScrollUp);
    EXPECT_EQ(pass(), Command::ScrollUp);  // though the window is at the top already
    pointerAt(100, 199);
    EXPECT_EQ(pass(), Command::ScrollDown);
    EXPECT_EQ(pass(), Command::ScrollDown);
    for (int y : {1, 100, 198}) {
        pointerAt(100, y);
        EXPECT_EQ(pass(), Command::None) << y;
    }
    // The commands are only returned; the offset is moved elsewhere.
    EXPECT_EQ(board().scrollOffset, 0);  // the mouse itself scrolls nothing
}

// ---- Without a board ----------------------------------------------------

TEST_F(MouseTest, WithoutABoardOnlyTheColumnsAnswer) {
    // With no board, only the value column still changes the brush; board clicks and powerup drags
    // leave both flags at zero.
    q.board.reset();
    click({290, 60});
    EXPECT_EQ(runState.editing.brushValue, 4);
    moveTo({254, 25});
    press(kLeft);
    moveTo(padPoint(0, 0));
    release(kLeft);
    EXPECT_EQ(runState.editing.draggedPowerup, 0);
    clearFlags();
    click(padPoint(1, 1), kRight);
    click(iconPoint(1, 1));
    click(columnGapPoint(1, 1));
    EXPECT_EQ(q.modified, 0);
    EXPECT_EQ(q.redraw, 0);
}

// ---- Hit tests ----------------------------------------------------------

struct AreaCase {
    // Selects the zoomed-out settings when nonzero.
    uint8_t zoomedOut;
    int8_t offset;
    int16_t x, y;
    bool inside;
    // The point expected after the call: converted when inside, unchanged when outside.
    int16_t bx, by;
};

TEST(BoardAreaTest, EdgesAndConversion) {
    // Zoomed in, the area is screen x 4 to 220 and y from 4 + offset, with board y = y - 8 -
    // offset. Zoomed out, it is x 4 to 51 and y from 4, with the offset ignored.
    const AreaCase cases[] = {
        {0, 0, 4, 4, true, 0, -4},      {0, 0, 220, 199, true, 216, 191}, {0, 0, 3, 50, false, 3, 50},
        {0, 0, 221, 50, false, 221, 50}, {0, 0, 50, 3, false, 50, 3},      {0, 12, 50, 15, false, 50, 15},
        {0, 12, 50, 16, true, 46, -4},   {0, 31, 50, 199, true, 46, 160},  {1, 0, 4, 4, true, 0, 0},
        {1, 0, 51, 199, true, 47, 195},  {1, 0, 52, 50, false, 52, 50},    {1, 0, 50, 3, false, 50, 3},
        {1, 12, 10, 6, true, 6, 2},
    };
    for (const AreaCase& c : cases) {
        const ViewSettings view = c.zoomedOut ? kZoomedOut : kZoomedIn;
        pc::ScreenPoint p{c.x, c.y};
        EXPECT_EQ(boardArea(p, c.offset, view), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(p, (pc::ScreenPoint{c.bx, c.by})) << c.x << "," << c.y;
    }
}

TEST(CellPartTest, PadAndIconStrips) {
    ViewSettings view = kZoomedIn;
    struct {
        int x, y;
        uint8_t part;
    } zoomedIn[] = {{0, 20, kPartPad},    {24, 31, kPartPad},    {25, 25, 0},           {0, 19, 0},
                    {8, 16, kPartPowerup}, {16, 19, kPartPowerup}, {17, 18, 0},          {7, 18, 0},
                    {12, 22, kPartPad | kPartPowerup}, {12, 27, kPartPad}, {44, 54, kPartPowerup | kPartPad},
                    {12, -4, 0}};
    for (const auto& c : zoomedIn) EXPECT_EQ(cellPart(c.x, c.y, view), c.part) << c.x << "," << c.y;
    view = kZoomedOut;
    // Zoomed out, a square is 7 by 4, there is no icon strip, and the pad is x % 7 <= 5 with y % 4
    // >= 2.
    for (int x = 0; x < 49; ++x)
        for (int y = 0; y < 196; ++y) {
            const bool pad = x % 7 <= 5 && y % 4 >= 2;
            ASSERT_EQ(cellPart(x, y, view), pad ? kPartPad : 0) << x << "," << y;
        }
}

TEST(RowAtTest, OnlyTheWindowsRowsAreFound) {
    const ViewSettings view = kZoomedIn;
    auto board = padBoard(8);
    // Rows are 32 pixels tall; board y -4, above the first square, still belongs to the top row.
    EXPECT_EQ(rowAt(board.get(), -4, view), board->topRow);
    EXPECT_EQ(rowAt(board.get(), 31, view), board->topRow);
    EXPECT_EQ(rowAt(board.get(), 32, view), board->topRow->prev);
    EXPECT_EQ(rowAt(board.get(), 159, view), board->bottomRow);
    // Only five rows are in reach, so y 160 and beyond find none.
    EXPECT_EQ(rowAt(board.get(), 160, view), nullptr);
    EXPECT_EQ(rowAt(board.get(), 191, view), nullptr);
    auto small = padBoard(2);
    // A two-row board ends at y 63.
    EXPECT_EQ(rowAt(small.get(), 63, view), small->bottomRow);
    EXPECT_EQ(rowAt(small.get(), 64, view), nullptr);
    EXPECT_EQ(rowAt(nullptr, 0, view), nullptr);
    Board empty;
    EXPECT_EQ(rowAt(&empty, 0, view), nullptr);
    // Columns are 32 pixels wide; x 300 is past column 6 and gives `kNoColumn`.
    EXPECT_EQ(columnAt(0, view), 0);
    EXPECT_EQ(columnAt(31, view), 0);
    EXPECT_EQ(columnAt(216, view), 6);
    EXPECT_EQ(columnAt(300, view), kNoColumn);
}

}  // namespace
