/*
 * Tests the view-state functions, each acting on a board together with a RunState. The RunState
 * holds the view settings (zoom, visible rows, cell sizes and gaps), the editing brush and a frame
 * store. The tests cover zoom toggling, anchorTop and anchorBottom, smooth scrolling through
 * scrollOffset, cursor moves, the brush and its value column, pick-up and painting, draw mode,
 * powerups and the row commands, and end with a random run of them all. Boards are made with the
 * current zoom's window capacity. The fixture gives each test a fresh RunState, so a zoom toggled
 * in one test never reaches another.
 */
#include "boardedit/view_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "boardedit/run_state.h"
#include "tests/boardedit_model/allocation_probe.h"
#include "tests/boardedit_model/board_test_support.h"

namespace boardtest {
namespace {

using namespace boardedit;

// Every test starts with a run state of its own, as a run starts (zoomed
// in, empty brush).
class ViewState : public ModelTest {
protected:
    // Members are initialised in declaration order, so runState must stay below ownRunState to
    // bind to an object that already exists.
    const std::unique_ptr<RunState> ownRunState = std::make_unique<RunState>();
    RunState& runState = *ownRunState;

    // A board made at the view's zoom level, as the editor makes its boards.
    std::unique_ptr<Board> boardInView(int n) const { return boardOfRows(n, runState.view.visibleRows); }

    // A board of n rows with the window at the bottom and the cursor on the
    // first row, as reading a file leaves it.
    std::unique_ptr<Board> boardAtTheBottom(int n) const {
        auto board = boardInView(n);
        // The window is pinned to rows 0 .. visibleRows - 1 (0..4 zoomed in), and the next line
        // puts the cursor on row 0.
        anchorBottom(*board, board->firstRow);
        board->currentRow = board->firstRow;
        return board;
    }
};

// currentRow must not be null when this is called.
Cell& cursorCell(Board& board) { return board.currentRow->cells[board.cursorColumn]; }

// ---- Settings --------------------------------------------------------------

TEST_F(ViewState, StartUpSettingsAndToggleZoom) {
    EXPECT_EQ(runState.view.zoomedOut, 0);
    EXPECT_EQ(runState.view.visibleRows, 5);
    // The zoomed-in pitch is cell size plus gap: 24 + 8 = 32 across and 12 + 20 = 32 down.
    EXPECT_EQ(runState.view.columnPitch(), 32);
    EXPECT_EQ(runState.view.rowPitch(), 32);
    EXPECT_EQ(runState.editing.brushValue, 0);
    EXPECT_EQ(runState.editing.brushPainted, 0);
    EXPECT_EQ(runState.editing.drawMode, 0);
    EXPECT_EQ(runState.editing.draggedPowerup, 0);

    // toggleZoom accepts a null board and then changes only the settings.
    toggleZoom(nullptr, runState);
    EXPECT_EQ(runState.view.zoomedOut, 1);
    EXPECT_EQ(runState.view.visibleRows, 49);
    EXPECT_EQ(runState.view.cellWidth, 5);
    EXPECT_EQ(runState.view.cellHeight, 2);
    EXPECT_EQ(runState.view.columnGap, 2);
    EXPECT_EQ(runState.view.rowGap, 2);
    // Zoomed out, the same sums give 5 + 2 = 7 across and 2 + 2 = 4 down.
    EXPECT_EQ(runState.view.columnPitch(), 7);
    EXPECT_EQ(runState.view.rowPitch(), 4);

    toggleZoom(nullptr, runState);
    EXPECT_EQ(runState.view.zoomedOut, 0);
    EXPECT_EQ(runState.view.cellWidth, 24);
    EXPECT_EQ(runState.view.cellHeight, 12);
    EXPECT_EQ(runState.view.columnGap, 8);
    EXPECT_EQ(runState.view.rowGap, 20);
}

TEST_F(ViewState, ANewRunStateKeepsNothingOfTheLastOne) {
    toggleZoom(nullptr, runState);
    // Every part of the state is changed before a second RunState is made: zoom, the editing
    // fields and the frame store.
    runState.editing = {12, 1, 1, 47};
    runState.frameStore[100] = 7;
    const auto next = std::make_unique<RunState>();
    EXPECT_EQ(next->view.visibleRows, 5);
    EXPECT_EQ(next->editing.brushValue, 0);
    EXPECT_EQ(next->editing.drawMode, 0);
    EXPECT_EQ(next->editing.draggedPowerup, 0);
    // A new frame store is all zeros.
    EXPECT_TRUE(std::all_of(next->frameStore.begin(), next->frameStore.end(), [](uint8_t b) { return b == 0; }));
}

// ---- Window anchors --------------------------------------------------------

TEST_F(ViewState, AnchorsFillTheWindowTowardsTheOtherEnd) {
    auto board = boardInView(12);
    const auto rows = rowsOf(*board);
    // anchorTop fills downward from the given row, so a top of 7 gives a bottom of 3, five rows in
    // all.
    anchorTop(*board, rows[7]);
    EXPECT_EQ(indexOf(*board, board->topRow), 7);
    EXPECT_EQ(indexOf(*board, board->bottomRow), 3);
    anchorTop(*board, rows[2]);
    EXPECT_EQ(indexOf(*board, board->bottomRow), 0) << "stops at the first row";
    anchorBottom(*board, rows[9]);
    EXPECT_EQ(indexOf(*board, board->topRow), 11) << "stops at the last row";
    // A null anchor leaves the window as it was.
    anchorTop(*board, nullptr);
    EXPECT_EQ(indexOf(*board, board->topRow), 11);

    Board empty;
    // On an empty board, anchorBottom with a null row keeps the board consistent.
    anchorBottom(empty, nullptr);
    EXPECT_CONSISTENT(empty);
}

// ---- Smooth scrolling ------------------------------------------------------

TEST_F(ViewState, ScrollUpZoomedIn) {
    auto board = boardAtTheBottom(20);  // window 0..4
    // Each scrollUp adds 3 to scrollOffset without moving the window; after ten steps the offset
    // is 30.
    for (int offset = 3; offset <= 30; offset += 3) {
        ASSERT_TRUE(scrollUp(*board, runState.view));
        ASSERT_CONSISTENT(*board);
        EXPECT_EQ(placeOf(*board), (Place{0, 4, 0, 0, offset}));
    }
    // On the eleventh step the offset does not go to 33. Instead the window moves up a row and the
    // offset returns to 0, and the cursor, on the row that left the window, moves to index 1.
    ASSERT_TRUE(scrollUp(*board, runState.view)) << "the eleventh step";
    EXPECT_EQ(placeOf(*board), (Place{1, 5, 1, 0, 0})) << "a row up; the cursor stays in the window";
    EXPECT_CONSISTENT(*board);
}

TEST_F(ViewState, ScrollDownZoomedIn) {
    auto board = boardInView(20);  // window 15..19, cursor 19
    // Scrolling down moves the window a row at once and sets the offset to 31. After that each
    // step lowers the offset by 3: 28, 25, ... 1, ten steps in all.
    ASSERT_TRUE(scrollDown(*board, runState.view));
    EXPECT_EQ(placeOf(*board), (Place{14, 18, 18, 0, 31})) << "a row down at once";
    for (int offset = 28; offset >= 1; offset -= 3) {
        ASSERT_TRUE(scrollDown(*board, runState.view));
        ASSERT_CONSISTENT(*board);
        EXPECT_EQ(placeOf(*board), (Place{14, 18, 18, 0, offset}));
    }
    // From offset 1 the next step moves another row and starts again at 31.
    ASSERT_TRUE(scrollDown(*board, runState.view));
    EXPECT_EQ(placeOf(*board), (Place{13, 17, 17, 0, 31}));
}

TEST_F(ViewState, ScrollZoomedOut) {
    toggleZoom(nullptr, runState);
    auto board = boardAtTheBottom(120);  // window 0..48
    // Zoomed out, the offset still rises by 3 per step, but the window moves on the fifth step
    // instead of the eleventh.
    for (int offset : {3, 6, 9, 12}) {
        ASSERT_TRUE(scrollUp(*board, runState.view));
        EXPECT_EQ(placeOf(*board), (Place{0, 48, 0, 0, offset}));
    }
    ASSERT_TRUE(scrollUp(*board, runState.view));
    EXPECT_EQ(placeOf(*board), (Place{1, 49, 1, 0, 0})) << "a row every five steps";

    // Going down moves the window back to 0..48 with offset 3. The cursor at index 1 is still
    // inside, so it stays where it is.
    ASSERT_TRUE(scrollDown(*board, runState.view));
    EXPECT_EQ(placeOf(*board), (Place{0, 48, 1, 0, 3}));
    // With the window at the bottom nothing more happens, even though offset 3 is left.
    EXPECT_FALSE(scrollDown(*board, runState.view));
    ASSERT_CONSISTENT(*board);

    // From the top of a 120-row board, each scrollDown moves the window a row, leaves the offset
    // at 3 and carries the cursor along on the top row.
    auto high = boardInView(120);  // window 71..119, cursor 119
    for (int bottom = 70; bottom >= 66; --bottom) {
        ASSERT_TRUE(scrollDown(*high, runState.view));
        EXPECT_EQ(placeOf(*high), (Place{bottom, bottom + 48, bottom + 48, 0, 3})) << "a row at every step";
    }
}

TEST_F(ViewState, ScrollFailsAtTheEndsAndKeepsTheOffset) {
    auto board = boardInView(20);  // window at the top
    board->scrollOffset = 12;
    // A failed scrollUp or stepWindowUp leaves the offset of 12 as it was.
    EXPECT_FALSE(scrollUp(*board, runState.view));
    EXPECT_FALSE(stepWindowUp(*board, runState.view));
    EXPECT_EQ(board->scrollOffset, 12);

    auto bottom = boardAtTheBottom(20);
    // At the bottom, a failed scrollDown or stepWindowDown leaves every offset untouched, whether
    // 0, 1 or 30.
    for (int8_t offset : {int8_t{0}, int8_t{1}, int8_t{30}}) {
        bottom->scrollOffset = offset;
        EXPECT_FALSE(scrollDown(*bottom, runState.view));
        EXPECT_FALSE(stepWindowDown(*bottom, runState.view));
        EXPECT_EQ(bottom->scrollOffset, offset);
    }

    Board empty;
    EXPECT_FALSE(scrollUp(empty, runState.view));
    EXPECT_FALSE(scrollDown(empty, runState.view));
}

// ---- Cursor ------------------------------------------------------------------

TEST_F(ViewState, CursorUpOffTheTopMovesTheWindow) {
    auto board = boardAtTheBottom(8);
    // cursorUp from the window's top row takes the window up with it, to 1..5 with the cursor on
    // 5, and clears the offset of 9.
    board->currentRow = board->topRow;  // row 4
    board->scrollOffset = 9;
    ASSERT_TRUE(cursorUp(*board, runState.view));
    EXPECT_EQ(placeOf(*board), (Place{1, 5, 5, 0, 0}));
    ASSERT_TRUE(cursorUp(*board, runState.view));
    ASSERT_TRUE(cursorUp(*board, runState.view));
    EXPECT_EQ(placeOf(*board), (Place{3, 7, 7, 0, 0}));
    EXPECT_FALSE(cursorUp(*board, runState.view)) << "on the last row";
    EXPECT_EQ(placeOf(*board), (Place{3, 7, 7, 0, 0}));
}

TEST_F(ViewState, CursorDownOffTheBottomMovesTheWindow) {
    auto board = boardInView(8);  // window 3..7
    board->currentRow = board->bottomRow;
    // Leaving the bottom of the window moves the window down a row to 2..6. The cursor lands on
    // the new bottom with offset 31, the same start as scrollDown.
    ASSERT_TRUE(cursorDown(*board, runState.view));
    EXPECT_EQ(placeOf(*board), (Place{2, 6, 2, 0, 31}));
    ASSERT_CONSISTENT(*board);
}

TEST_F(ViewState, CursorInsideTheWindowLeavesIt) {
    auto board = boardInView(8);
    // Moves inside the window change only the cursor, down to 6 and back up to 7.
    ASSERT_TRUE(cursorDown(*board, runState.view));
    EXPECT_EQ(placeOf(*board), (Place{3, 7, 6, 0, 0}));
    ASSERT_TRUE(cursorUp(*board, runState.view));
    EXPECT_EQ(placeOf(*board), (Place{3, 7, 7, 0, 0}));
}

TEST_F(ViewState, CursorColumns) {
    auto board = boardInView(2);
    // Columns run 0..6. Moving left fails at 0 and right fails at 6, and a failed move leaves the
    // column unchanged.
    EXPECT_FALSE(cursorLeft(*board, runState.view));
    for (int column = 1; column <= 6; ++column) {
        ASSERT_TRUE(cursorRight(*board, runState.view));
        EXPECT_EQ(board->cursorColumn, column);
    }
    EXPECT_FALSE(cursorRight(*board, runState.view));
    EXPECT_EQ(board->cursorColumn, 6);
    ASSERT_TRUE(cursorLeft(*board, runState.view));
    EXPECT_EQ(board->cursorColumn, 5);
}

TEST_F(ViewState, OneRowBoardMovesOnlySideways) {
    auto board = boardInView(1);
    const Snapshot before = snapshotOf(*board);
    // The six vertical moves share the CursorMove function type, so they are tried from one list.
    // On a single row each one returns false, and the snapshot shows that nothing changed.
    for (CursorMove move : {scrollUp, scrollDown, cursorUp, cursorDown, stepWindowUp, stepWindowDown})
        EXPECT_FALSE(move(*board, runState.view));
    EXPECT_EQ(snapshotOf(*board), before);
    EXPECT_TRUE(cursorRight(*board, runState.view));
    EXPECT_TRUE(cursorLeft(*board, runState.view));
}

// ---- Zoom --------------------------------------------------------------------

TEST_F(ViewState, ToggleZoomRefillsTheWindowAroundTheCursor) {
    auto board = boardInView(100);
    // The cursor is on row 50 and the window is 48..52.
    board->currentRow = rowsOf(*board)[50];
    anchorTop(*board, rowsOf(*board)[52]);
    board->cursorColumn = 4;
    // Zooming out refills the 49-row window around the cursor, with 24 rows on each side (26..74);
    // the column stays 4.
    toggleZoom(board.get(), runState);
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(placeOf(*board), (Place{26, 74, 50, 4, 0})) << "from 24 rows above the cursor down";
    // Zooming back in puts five rows around the cursor: 48..52.
    toggleZoom(board.get(), runState);
    ASSERT_CONSISTENT(*board);
    EXPECT_EQ(placeOf(*board), (Place{48, 52, 50, 4, 0})) << "two rows above and two below";
}

TEST_F(ViewState, ToggleZoomPushesTheWindowAgainstTheEnds) {
    // With the cursor on row 0 the window cannot extend below the first row, so it runs 0..48
    // zoomed out and 0..4 zoomed in.
    auto board = boardAtTheBottom(100);
    toggleZoom(board.get(), runState);
    EXPECT_EQ(placeOf(*board), (Place{0, 48, 0, 0, 0}));
    toggleZoom(board.get(), runState);
    EXPECT_EQ(placeOf(*board), (Place{0, 4, 0, 0, 0}));

    auto top = boardInView(100);
    // With the cursor on row 98, 24 rows above it would pass the last row, 99, so the window is
    // pushed down to 51..99.
    top->currentRow = rowsOf(*top)[98];
    toggleZoom(top.get(), runState);
    EXPECT_EQ(placeOf(*top), (Place{51, 99, 98, 0, 0}));

    // Three rows fit either window, and the cursor stays on row 2.
    auto small = boardInView(3);
    toggleZoom(small.get(), runState);
    EXPECT_EQ(placeOf(*small), (Place{0, 2, 2, 0, 0}));
}

TEST_F(ViewState, ToggleZoomKeepsTheOffset) {
    auto board = boardAtTheBottom(100);
    // The offset of 27 survives the toggle unchanged.
    board->scrollOffset = 27;
    toggleZoom(board.get(), runState);
    EXPECT_EQ(board->scrollOffset, 27);
    ASSERT_TRUE(scrollUp(*board, runState.view)) << "30 is past the zoomed-out threshold";
    EXPECT_EQ(board->scrollOffset, 0);
    // The window has moved up one row, so its bottom is now index 1.
    EXPECT_EQ(indexOf(*board, board->bottomRow), 1);
}

TEST_F(ViewState, ToggleZoomOnAnEmptyBoardChangesOnlyTheSettings) {
    Board empty;
    // There are no rows to refill, so only the settings change.
    toggleZoom(&empty, runState);
    EXPECT_EQ(runState.view.visibleRows, 49);
    EXPECT_CONSISTENT(empty);
}

// ---- Brush -------------------------------------------------------------------

TEST_F(ViewState, IncreaseBrushCyclesThroughTheValueColumn) {
    auto board = boardInView(1);
    // A powerup on the cursor cell shows which brush steps keep it.
    cursorCell(*board).powerup = 4;
    // The value column has 11 entries, 0..10. Entry 10 stands for a painted pad, which paints
    // value 1 with painted set.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0};
    for (int entry : expected) {
        // Each step moves the brush and paints the cursor cell with it.
        increaseBrush(board.get(), runState);
        EXPECT_EQ(runState.editing.brushValue, entry);
        EXPECT_EQ(runState.editing.brushPainted, entry == 10 ? 1 : 0);
        const Cell& cell = cursorCell(*board);
        EXPECT_EQ(cell.value, entry == 10 ? 1 : entry);
        EXPECT_EQ(cell.painted, entry == 10 ? 1 : 0);
        EXPECT_EQ(cell.powerup, entry == 0 ? 0 : 4) << "an empty cell loses its powerup";
    }
}

TEST_F(ViewState, DecreaseBrushFromZeroGivesAPaintedPad) {
    auto board = boardInView(1);
    cursorCell(*board).value = 0;
    // Decreasing from 0 wraps to 10, the painted pad, and then goes 9 down to 0 unpainted.
    decreaseBrush(board.get(), runState);
    EXPECT_EQ(runState.editing.brushValue, 10);
    EXPECT_EQ(runState.editing.brushPainted, 1);
    EXPECT_EQ(cursorCell(*board).value, 1);
    EXPECT_EQ(cursorCell(*board).painted, 1);
    for (int entry = 9; entry >= 0; --entry) {
        decreaseBrush(board.get(), runState);
        EXPECT_EQ(runState.editing.brushValue, entry);
        EXPECT_EQ(runState.editing.brushPainted, 0);
    }
}

TEST_F(ViewState, ElevenStepsComeBackFromAPickedUpBrush) {
    auto board = boardInView(1);
    runState.editing.brushValue = 15;  // a painted value-6 pad was picked up
    runState.editing.brushPainted = 1;
    // Increasing works modulo 11: 15 + 1 = 16 becomes 5, unpainted, and eleven more steps come
    // round to 5 again.
    increaseBrush(board.get(), runState);
    EXPECT_EQ(runState.editing.brushValue, 5) << "16 mod 11";
    EXPECT_EQ(runState.editing.brushPainted, 0);
    for (int i = 0; i < 11; ++i) increaseBrush(board.get(), runState);
    EXPECT_EQ(runState.editing.brushValue, 5);
}

// One pick-up case: the cell's value and painted flag, and the brush value expected after picking
// it up.
struct PickUp {
    int8_t value;
    uint8_t painted;
    int8_t brush;
};

TEST_F(ViewState, PickUpNumbers) {
    auto board = boardInView(1);
    // Picking up a painted cell adds 9 to its value: 1 gives 10, 0 gives 9, and 2..9 give 11..18.
    // An unpainted cell gives its value unchanged.
    std::vector<PickUp> cases = {{1, 1, 10}, {0, 1, 9}, {0, 0, 0}};
    for (int8_t v = 1; v <= 9; ++v) cases.push_back({v, 0, v});
    for (int8_t v = 2; v <= 9; ++v) cases.push_back({v, 1, static_cast<int8_t>(v + 9)});  // 11..18
    for (const PickUp& c : cases) {
        cursorCell(*board) = {10, c.value, c.painted, 0};
        pickUpCursorCell(board.get(), runState);
        EXPECT_EQ(runState.editing.brushValue, c.brush) << int(c.value) << "/" << int(c.painted);
        EXPECT_EQ(runState.editing.brushPainted, c.painted);
    }
}

TEST_F(ViewState, PaintingWithAPickedUpPaintedPad) {
    auto board = boardInView(2);
    board->firstRow->cells[0] = {10, 3, 1, 0};
    // The two-row board has the cursor on the last row. Moving down lands on the first row's
    // painted 3, and with draw mode off the move picks it up as 12.
    ASSERT_TRUE(moveCursorCommand(board.get(), cursorDown, runState));
    EXPECT_EQ(runState.editing.brushValue, 12) << "no entry of the value column";
    board->currentRow = board->lastRow;
    // A brush of 12 paints a painted value-1 pad, the same cell that entry 10 gives.
    paintCursorCell(board.get(), runState);
    EXPECT_EQ(cursorCell(*board).value, 1);
    EXPECT_EQ(cursorCell(*board).painted, 1);
}

TEST_F(ViewState, CellOperationsWithoutACursorRow) {
    Board empty;
    runState.editing.brushValue = 7;
    runState.editing.brushPainted = 1;
    // Each operation runs once on an empty board and once on a null board; neither has a cursor
    // cell.
    for (Board* board : {&empty, static_cast<Board*>(nullptr)}) {
        paintCursorCell(board, runState);
        cyclePowerup(board);
        increaseBrush(board, runState);
        toggleDrawMode(board, runState);
        // The move reports success on an empty board but fails on a null one.
        EXPECT_EQ(moveCursorCommand(board, cursorRight, runState), board != nullptr);
        pickUpCursorCell(board, runState);
        // With no cursor cell, pick-up leaves the brush empty, replacing the 7 and the painted
        // flag set above.
        EXPECT_EQ(runState.editing.brushValue, 0) << "an empty brush";
        EXPECT_EQ(runState.editing.brushPainted, 0);
        EXPECT_FALSE(deleteRowCommand(board));
    }
    EXPECT_CONSISTENT(empty);
}

// ---- Draw mode, powerups, commands -------------------------------------------

TEST_F(ViewState, DrawModePaintsWhenItTurnsOn) {
    auto board = boardInView(1);
    runState.editing.brushValue = 10;
    runState.editing.brushPainted = 1;
    // Turning draw mode on paints the cursor cell with the brush at once.
    toggleDrawMode(board.get(), runState);
    EXPECT_EQ(runState.editing.drawMode, 1);
    EXPECT_EQ(cursorCell(*board).painted, 1);
    cursorCell(*board).painted = 0;
    toggleDrawMode(board.get(), runState);
    EXPECT_EQ(runState.editing.drawMode, 0);
    EXPECT_EQ(cursorCell(*board).painted, 0) << "turning it off paints nothing";
}

TEST_F(ViewState, CyclePowerup) {
    auto board = boardInView(1);
    // Powerups cycle through 0..4, matching (p + 1) % 5 at each call.
    const int expected[] = {1, 2, 3, 4, 0, 1};
    for (int p : expected) {
        cyclePowerup(board.get());
        EXPECT_EQ(cursorCell(*board).powerup, p);
    }
    // Values outside the cycle follow the same sum: 5 gives 6 % 5 = 1, and 17 gives 18 % 5 = 3.
    cursorCell(*board).powerup = 5;
    cyclePowerup(board.get());
    EXPECT_EQ(cursorCell(*board).powerup, 1);
    cursorCell(*board).powerup = 17;  // from a hand-made file
    cyclePowerup(board.get());
    EXPECT_EQ(cursorCell(*board).powerup, 3);

    // A cell with value 0 keeps powerup 0.
    cursorCell(*board) = {10, 0, 1, 0};
    cyclePowerup(board.get());
    EXPECT_EQ(cursorCell(*board).powerup, 0) << "no pad, no powerup";
}

TEST_F(ViewState, MoveCursorCommandPaintsOrPicksUp) {
    auto board = boardInView(3);
    // The cursor's row, the last one, gets a value-6 pad in column 1.
    board->lastRow->cells[1] = {10, 6, 0, 2};
    // With draw mode off, moving onto a cell picks it up as the brush.
    ASSERT_TRUE(moveCursorCommand(board.get(), cursorRight, runState));
    EXPECT_EQ(runState.editing.brushValue, 6) << "the brush follows the cells";

    runState.editing.drawMode = 1;
    runState.editing.brushValue = 0;
    runState.editing.brushPainted = 0;
    // With draw mode on and an empty brush, moving down to row 1 in column 1 paints that cell 0 0
    // 0.
    ASSERT_TRUE(moveCursorCommand(board.get(), cursorDown, runState));
    // Each cell in rowText is five characters followed by two spaces, so substr(7, 5) is the
    // second cell.
    EXPECT_EQ(rowText(*rowsOf(*board)[1]).substr(7, 5), "0 0 0") << "painted empty";

    runState.editing.brushValue = 4;
    const Snapshot before = snapshotOf(*board);
    EXPECT_TRUE(moveCursorCommand(board.get(), cursorRight, runState));
    EXPECT_TRUE(moveCursorCommand(board.get(), cursorRight, runState));
    // From column 3, four more tries reach column 6, and the last of them fails.
    for (int i = 0; i < 4; ++i) std::ignore = moveCursorCommand(board.get(), cursorRight, runState);
    const Snapshot moved = snapshotOf(*board);
    // In draw mode the cells moved over do not replace the brush, so it stays 4.
    EXPECT_FALSE(moveCursorCommand(board.get(), cursorRight, runState)) << "column 6";
    EXPECT_EQ(snapshotOf(*board), moved) << "a failed move paints nothing";
    EXPECT_NE(moved, before);
    EXPECT_EQ(runState.editing.brushValue, 4);
}

TEST_F(ViewState, InsertRowCommandPaintsTheNewRowInDrawMode) {
    auto board = boardInView(3);
    board->cursorColumn = 2;
    runState.editing.brushValue = 7;
    // With draw mode off the new row keeps default cells, so the cursor column holds value 1.
    Row* plain = insertRowCommand(board.get(), runState);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->cells[2].value, 1) << "draw mode off";

    runState.editing.drawMode = 1;
    // With draw mode on, the new row's cell in the cursor column is painted with the brush, and
    // the cursor row becomes the new row.
    Row* painted = insertRowCommand(board.get(), runState);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->cells[2].value, 7);
    EXPECT_EQ(board->currentRow, painted);
    EXPECT_CONSISTENT(*board);

    const Snapshot before = snapshotOf(*board);
    // A failed allocation returns null, and no other row is painted in its place.
    allocation_probe::FailNothrowAfter none(0);
    EXPECT_EQ(insertRowCommand(board.get(), runState), nullptr);
    EXPECT_EQ(snapshotOf(*board), before) << "no row, nothing painted";
}

TEST_F(ViewState, DeleteRowCommand) {
    auto board = boardInView(2);
    // Both rows are deleted one at a time; after that there is nothing left to delete.
    EXPECT_TRUE(deleteRowCommand(board.get()));
    EXPECT_TRUE(deleteRowCommand(board.get()));
    EXPECT_FALSE(deleteRowCommand(board.get()));
    EXPECT_CONSISTENT(*board);
}

// ---- Every operation keeps the board consistent ------------------------------

TEST_F(ViewState, RandomEditingKeepsEveryInvariant) {
    // A fixed seed repeats the same sequence on every run, so a failing step can be replayed by
    // its number.
    std::mt19937 random(20240601);
    auto board = boardInView(7);
    for (int step = 0; step < 20000; ++step) {
        const int operation = static_cast<int>(random() % 16);
        switch (operation) {
            case 0:  // appending is for building boards: the window is at the top
                if (board->topRow == board->lastRow) board->appendRow();
                break;
            case 1: case 2: insertRowCommand(board.get(), runState); break;
            case 3: case 4: std::ignore = deleteRowCommand(board.get()); break;
            case 5: std::ignore = scrollUp(*board, runState.view); break;
            case 6: std::ignore = scrollDown(*board, runState.view); break;
            case 7: std::ignore = moveCursorCommand(board.get(), cursorUp, runState); break;
            case 8: std::ignore = moveCursorCommand(board.get(), cursorDown, runState); break;
            case 9: std::ignore = moveCursorCommand(board.get(), cursorLeft, runState); break;
            case 10: std::ignore = moveCursorCommand(board.get(), cursorRight, runState); break;
            // Zoom is toggled on only one in eight of its draws, which keeps zoom changes rare
            // among the 20000 steps.
            case 11: if (random() % 8 == 0) toggleZoom(board.get(), runState); break;
            case 12: increaseBrush(board.get(), runState); break;
            case 13: decreaseBrush(board.get(), runState); break;
            case 14: cyclePowerup(board.get()); break;
            case 15: toggleDrawMode(board.get(), runState); break;
        }
        // The message names the step and the operation, so the failing sequence can be followed.
        ASSERT_CONSISTENT(*board) << "after step " << step << ", operation " << operation;
    }
}

}  // namespace
}  // namespace boardtest
