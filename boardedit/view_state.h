// The board view and the editing state: the settings of the two zoom
// levels, the window and cursor moves with the 3-pixel smooth scroll, and
// the brush, draw mode and dragged powerup shared by the keyboard commands,
// the rendering and the mouse.
//
// The settings and the editing state are the run's (boardedit/run_state.h),
// handed to each operation; they survive board replacement. The window's
// capacity is the board's own (Board::windowCapacity), which every board
// the editor makes takes from view.visibleRows.
//
// Results: true success, false failure with nothing changed.
//
// None of these operations touches the document's modified and redraw
// flags: the command that calls one sets them from its result, and after
// toggleDrawMode and moveCursorCommand from editing.drawMode.
//
// The editor operations take the document's board pointer, which is null
// until the first board exists; they then act as on an empty board.
#pragma once

#include <cstdint>

#include "boardedit/board_model.h"

namespace boardedit {

struct RunState;

struct ViewSettings {
    uint8_t zoomedOut = 0;
    int16_t visibleRows = 5;  // window capacity in rows
    uint8_t cellWidth = 24;
    uint8_t cellHeight = 12;
    uint8_t columnGap = 8;
    uint8_t rowGap = 20;

    int columnPitch() const { return cellWidth + columnGap; }
    int rowPitch() const { return cellHeight + rowGap; }
};

constexpr ViewSettings kZoomedIn{0, kStartWindowRows, 24, 12, 8, 20};
constexpr ViewSettings kZoomedOut{1, 49, 5, 2, 2, 2};

// Pixels one scroll step moves the zoomed-in view.
constexpr int8_t scrollStep = 3;

// The entries of the value column: 0..9 and the painted pad.
constexpr int kValueEntries = 11;
// What the powerup key steps through: none and the powerups 1..4 (the
// fifth comes only from the mouse).
constexpr int kPowerupKeySteps = 5;

struct EditingState {
    // The value column entry: 0..9 an unpainted cell of that value (0 =
    // empty), 10 a painted pad of value 1. After a pick-up it may be 9 or
    // 11..18 (a painted cell), which no entry shows.
    int8_t brushValue = 0;
    uint8_t brushPainted = 0;
    uint8_t drawMode = 0;        // moves and inserts paint the cursor cell
    int8_t draggedPowerup = 0;   // frame (45 + powerup) being dragged, 0 none
};

// ---- Window and cursor ---------------------------------------------------
// (The window's anchors and refills, which need only its capacity, are the
// board's own: boardedit/board_model.h.)

[[nodiscard]] bool stepWindowUp(Board& board, const ViewSettings& view);
[[nodiscard]] bool stepWindowDown(Board& board, const ViewSettings& view);
[[nodiscard]] bool scrollUp(Board& board, const ViewSettings& view);
[[nodiscard]] bool scrollDown(Board& board, const ViewSettings& view);

[[nodiscard]] bool cursorLeft(Board& board, const ViewSettings& view);
[[nodiscard]] bool cursorRight(Board& board, const ViewSettings& view);
[[nodiscard]] bool cursorUp(Board& board, const ViewSettings& view);
[[nodiscard]] bool cursorDown(Board& board, const ViewSettings& view);

// Every move takes the view, so that one table can hold them all.
using CursorMove = bool (*)(Board&, const ViewSettings&);

// ---- Editor operations ---------------------------------------------------

// Switch the zoom level, give the board the level's window capacity and
// refill the window around the cursor.
void toggleZoom(Board* board, RunState& run);
// Put the brush into the cursor cell.
void paintCursorCell(Board* board, RunState& run);
// Load the brush from the cursor cell (an empty brush without a cursor row).
void pickUpCursorCell(Board* board, RunState& run);
// Select the next / previous value column entry and paint with it.
void increaseBrush(Board* board, RunState& run);
void decreaseBrush(Board* board, RunState& run);
// Flip draw mode; paint when it turns on.
void toggleDrawMode(Board* board, RunState& run);
// Step the cursor cell's powerup: none, 1, 2, 3, 4, none. A cell without a
// pad is left alone.
void cyclePowerup(Board* board);
// Do the move; after a successful one paint (draw mode) or pick up.
[[nodiscard]] bool moveCursorCommand(Board* board, CursorMove move, RunState& run);
// The second half of moveCursorCommand: paint (draw mode) or pick up.
void brushFollowsCursor(Board* board, RunState& run);
// insertRow, then paint the new row's cursor cell in draw mode. The new
// row, or null when none could be made (then nothing is painted).
Row* insertRowCommand(Board* board, RunState& run);
[[nodiscard]] bool deleteRowCommand(Board* board);

}  // namespace boardedit
