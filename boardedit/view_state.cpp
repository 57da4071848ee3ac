#include "boardedit/view_state.h"

#include "boardedit/run_state.h"

#include <tuple>

namespace boardedit {

namespace {

int8_t wrap8(int value) { return static_cast<int8_t>(value); }

Cell* cursorCell(Board* board) {
    if (!board || !board->currentRow) return nullptr;
    return &board->currentRow->cells[board->cursorColumn];
}

}  // namespace

// ---- Window and cursor ---------------------------------------------------


bool stepWindowUp(Board& board) {
    if (!board.topRow || !board.topRow->next) return false;
    board.scrollOffset = 0;
    // A window that can step up has a row above its bottom row.
    if (board.currentRow == board.bottomRow) std::ignore = board.moveCurrentUp();
    board.topRow = board.topRow->next;
    board.bottomRow = board.bottomRow->next;
    return true;
}

bool stepWindowDown(Board& board) {
    if (!board.bottomRow || !board.bottomRow->prev) return false;
    board.scrollOffset = wrap8(runState.view.rowPitch() - 1);
    // A window that can step down has a row below its top row.
    if (board.currentRow == board.topRow) std::ignore = board.moveCurrentDown();
    board.topRow = board.topRow->prev;
    board.bottomRow = board.bottomRow->prev;
    return true;
}

bool scrollUp(Board& board) {
    if (!board.topRow || !board.topRow->next) return false;
    board.scrollOffset = wrap8(board.scrollOffset + scrollStep);
    if (board.scrollOffset >= runState.view.rowGap + 11) return stepWindowUp(board);
    return true;
}

bool scrollDown(Board& board) {
    if (!board.bottomRow || !board.bottomRow->prev) return false;
    board.scrollOffset = wrap8(board.scrollOffset - scrollStep);
    if (board.scrollOffset > 0) return true;
    return stepWindowDown(board);
}

bool cursorLeft(Board& board) {
    if (board.cursorColumn == 0) return false;
    --board.cursorColumn;
    return true;
}

bool cursorRight(Board& board) {
    if (board.cursorColumn >= kColumns - 1) return false;
    ++board.cursorColumn;
    return true;
}

bool cursorUp(Board& board) {
    if (board.currentRow == board.topRow && !stepWindowUp(board)) return false;
    return board.moveCurrentUp();
}

bool cursorDown(Board& board) {
    if (board.currentRow == board.bottomRow && !stepWindowDown(board)) return false;
    return board.moveCurrentDown();
}

// ---- Editor operations ---------------------------------------------------


void toggleZoom(Board* board) {
    ViewSettings& view = runState.view;
    view = view.zoomedOut ? kZoomedIn : kZoomedOut;
    if (!board) return;
    board->setWindowCapacity(view.visibleRows);
    fillWindowAroundCursor(*board);
}

void paintCursorCell(Board* board) {
    if (Cell* cell = cursorCell(board)) applyBrush(*cell, runState.editing.brushValue, runState.editing.brushPainted);
}

void pickUpCursorCell(Board* board) {
    const Cell* cell = cursorCell(board);
    EditingState& editing = runState.editing;
    editing.brushValue = cell ? cell->value : 0;
    editing.brushPainted = cell ? cell->painted : 0;
    editing.brushValue = wrap8(editing.brushValue + 9 * editing.brushPainted);
}

namespace {
void selectBrushEntry(Board* board, int entry) {
    EditingState& editing = runState.editing;
    editing.brushValue = wrap8(entry);
    editing.brushPainted = static_cast<uint8_t>(editing.brushValue / 10);
    paintCursorCell(board);
}
}  // namespace

void increaseBrush(Board* board) { selectBrushEntry(board, (runState.editing.brushValue + 1) % kValueEntries); }

void decreaseBrush(Board* board) {
    if (runState.editing.brushValue == 0) runState.editing.brushValue = kValueEntries;
    selectBrushEntry(board, (runState.editing.brushValue - 1) % kValueEntries);
}

void toggleDrawMode(Board* board) {
    EditingState& editing = runState.editing;
    editing.drawMode = editing.drawMode == 0 ? 1 : 0;
    if (editing.drawMode == 1) paintCursorCell(board);
}

void cyclePowerup(Board* board) {
    Cell* cell = cursorCell(board);
    if (cell && cell->value != 0) cell->powerup = wrap8((cell->powerup + 1) % kPowerupKeySteps);
}

void brushFollowsCursor(Board* board) {
    if (runState.editing.drawMode)
        paintCursorCell(board);
    else
        pickUpCursorCell(board);
}

bool moveCursorCommand(Board* board, CursorMove move) {
    if (!board || !move(*board)) return false;
    brushFollowsCursor(board);
    return true;
}

Row* insertRowCommand(Board* board) {
    if (!board) return nullptr;
    Row* row = board->insertRow();
    // Without a new row the cursor is still on the old one: leave it alone.
    if (row && runState.editing.drawMode) paintCursorCell(board);
    return row;
}

bool deleteRowCommand(Board* board) { return board && board->deleteRow(); }

}  // namespace boardedit
