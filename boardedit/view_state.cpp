/*
 * Moves the board's window and cursor and works the brush, with the view settings and editing
 * state taken from the RunState each call gets. scrollUp and scrollDown move the scroll offset by
 * scrollStep pixels and step the whole window a row once it passes its range; the window steps set
 * it to that range's start or end. Each brush command ends in paintCursorCell or pickUpCursorCell,
 * as does a successful moveCursorCommand through brushFollowsCursor.
 */
#include "boardedit/view_state.h"

#include "boardedit/run_state.h"

#include <tuple>

namespace boardedit {

namespace {

// The sum wraps into int8_t, so 130 comes out as -126.
int8_t wrap8(int value) { return static_cast<int8_t>(value); }

Cell* cursorCell(Board* board) {
    if (!board || !board->currentRow) return nullptr;
    return &board->currentRow->cells[board->cursorColumn];
}

}  // namespace

// ---- Window and cursor ---------------------------------------------------


bool stepWindowUp(Board& board, const ViewSettings&) {
    if (!board.topRow || !board.topRow->next) return false;
    board.scrollOffset = 0;
    // A window that can step up has a row above its bottom row.
    if (board.currentRow == board.bottomRow) std::ignore = board.moveCurrentUp();
    board.topRow = board.topRow->next;
    board.bottomRow = board.bottomRow->next;
    return true;
}

bool stepWindowDown(Board& board, const ViewSettings& view) {
    if (!board.bottomRow || !board.bottomRow->prev) return false;
    // Zoomed in, rowPitch is 12 + 20 = 32, so the offset starts at 31, the far end of what
    // scrollDown counts down.
    board.scrollOffset = wrap8(view.rowPitch() - 1);
    // A window that can step down has a row below its top row.
    if (board.currentRow == board.topRow) std::ignore = board.moveCurrentDown();
    board.topRow = board.topRow->prev;
    board.bottomRow = board.bottomRow->prev;
    return true;
}

bool scrollUp(Board& board, const ViewSettings& view) {
    if (!board.topRow || !board.topRow->next) return false;
    board.scrollOffset = wrap8(board.scrollOffset + scrollStep);
    // Zoomed in the limit is 20 + 11 = 31: from 27 the offset goes to 30 and stays; from 30 it
    // reaches 33, and the window steps up a row, setting it back to 0.
    if (board.scrollOffset >= view.rowGap + 11) return stepWindowUp(board, view);
    return true;
}

bool scrollDown(Board& board, const ViewSettings& view) {
    if (!board.bottomRow || !board.bottomRow->prev) return false;
    board.scrollOffset = wrap8(board.scrollOffset - scrollStep);
    // From 3 the offset drops to 0, which is not above 0, so the window steps down and the offset
    // becomes rowPitch - 1.
    if (board.scrollOffset > 0) return true;
    return stepWindowDown(board, view);
}

bool cursorLeft(Board& board, const ViewSettings&) {
    if (board.cursorColumn == 0) return false;
    --board.cursorColumn;
    return true;
}

bool cursorRight(Board& board, const ViewSettings&) {
    if (board.cursorColumn >= kColumns - 1) return false;
    ++board.cursorColumn;
    return true;
}

bool cursorUp(Board& board, const ViewSettings& view) {
    // At the window's top the window steps first, so the current row has a row inside the window
    // to move to; with no row above, this fails with nothing changed.
    if (board.currentRow == board.topRow && !stepWindowUp(board, view)) return false;
    return board.moveCurrentUp();
}

bool cursorDown(Board& board, const ViewSettings& view) {
    if (board.currentRow == board.bottomRow && !stepWindowDown(board, view)) return false;
    return board.moveCurrentDown();
}

// ---- Editor operations ---------------------------------------------------


void toggleZoom(Board* board, RunState& run) {
    ViewSettings& view = run.view;
    view = view.zoomedOut ? kZoomedIn : kZoomedOut;
    if (!board) return;
    board->setWindowCapacity(view.visibleRows);
    fillWindowAroundCursor(*board);
}

void paintCursorCell(Board* board, RunState& run) {
    if (Cell* cell = cursorCell(board)) applyBrush(*cell, run.editing.brushValue, run.editing.brushPainted);
}

void pickUpCursorCell(Board* board, RunState& run) {
    const Cell* cell = cursorCell(board);
    EditingState& editing = run.editing;
    editing.brushValue = cell ? cell->value : 0;
    editing.brushPainted = cell ? cell->painted : 0;
    // A painted pad of value 1 gives 1 + 9 = 10, the painted-pad entry; a painted value 2 gives
    // 11, which no entry shows.
    editing.brushValue = wrap8(editing.brushValue + 9 * editing.brushPainted);
}

namespace {
void selectBrushEntry(Board* board, int entry, RunState& run) {
    EditingState& editing = run.editing;
    editing.brushValue = wrap8(entry);
    // Only entry 10 gives a painted brush: 10 / 10 = 1, while 0..9 give 0.
    editing.brushPainted = static_cast<uint8_t>(editing.brushValue / 10);
    paintCursorCell(board, run);
}
}  // namespace

// After a pick-up of 13 the next entry is 14 % 11 = 3.
void increaseBrush(Board* board, RunState& run) { selectBrushEntry(board, (run.editing.brushValue + 1) % kValueEntries, run); }

void decreaseBrush(Board* board, RunState& run) {
    // From entry 0 the value is set to 11 first, so the previous entry is 10.
    if (run.editing.brushValue == 0) run.editing.brushValue = kValueEntries;
    selectBrushEntry(board, (run.editing.brushValue - 1) % kValueEntries, run);
}

void toggleDrawMode(Board* board, RunState& run) {
    EditingState& editing = run.editing;
    editing.drawMode = editing.drawMode == 0 ? 1 : 0;
    if (editing.drawMode == 1) paintCursorCell(board, run);
}

void cyclePowerup(Board* board) {
    Cell* cell = cursorCell(board);
    if (cell && cell->value != 0) cell->powerup = wrap8((cell->powerup + 1) % kPowerupKeySteps);
}

void brushFollowsCursor(Board* board, RunState& run) {
    if (run.editing.drawMode)
        paintCursorCell(board, run);
    else
        pickUpCursorCell(board, run);
}

bool moveCursorCommand(Board* board, CursorMove move, RunState& run) {
    // A failed move, or no board, leaves the brush and the cell alone.
    if (!board || !move(*board, run.view)) return false;
    brushFollowsCursor(board, run);
    return true;
}

Row* insertRowCommand(Board* board, RunState& run) {
    if (!board) return nullptr;
    Row* row = board->insertRow();
    // Without a new row the cursor is still on the old one: leave it alone.
    if (row && run.editing.drawMode) paintCursorCell(board, run);
    return row;
}

bool deleteRowCommand(Board* board) { return board && board->deleteRow(); }

}  // namespace boardedit
