// Mouse editing of the board: painting cells with the brush, picking the
// brush from the value column, dragging powerups from the powerup column or
// between cells, and scrolling while the pointer rests on the top or bottom
// pixel row. Quoboard::handleMouse runs the whole of it once per pass; the
// hit tests below are its measure of the screen drawn by board_render.
#pragma once

#include <cstdint>

#include "boardedit/board_model.h"
#include "boardedit/quoboard.h"
#include "boardedit/view_state.h"

namespace boardedit {

// The area tests answer true and convert the position in place to
// coordinates relative to the area; when false the position is unchanged.
bool powerupColumnArea(pc::ScreenPoint& p);
bool valueColumnArea(pc::ScreenPoint& p);
// Zoomed in the board lies scrollOffset pixels lower; zoomed out it is drawn
// without the offset and hit the same way.
bool boardArea(pc::ScreenPoint& p, int8_t scrollOffset, const ViewSettings& view);

// On board coordinates: the window row the position's row band falls in,
// or null when the window (or the board) has no row there.
Row* rowAt(const Board* board, int y, const ViewSettings& view);
// The column, or kNoColumn.
constexpr int kNoColumn = 7;
int columnAt(int x, const ViewSettings& view);

// Which part of a grid square a board position is over.
constexpr uint8_t kPartPowerup = 1;  // the strip of a cell's powerup icon
constexpr uint8_t kPartPad = 2;
uint8_t cellPart(int x, int y, const ViewSettings& view);

// Relative positions in the two columns.
int8_t powerupAtColumnY(int y);  // 1..5
int8_t entryAtColumnY(int y);    // 0..10

// Where the pointer rests: Command::ScrollUp on the top pixel row,
// Command::ScrollDown on the bottom one, else Command::None.
Command edgeScrollCommand(const pc::ScreenPoint& moved);

}  // namespace boardedit
