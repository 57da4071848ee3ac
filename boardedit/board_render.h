// The board editor's picture: the powerup column and the value column at the
// right, the board at the left (with the game's sprites zoomed in, as
// coloured blocks zoomed out) and the icon of a powerup being dragged. The
// whole picture is drawn from black every time; nothing is presented here.
//
// The layout below is also what the mouse hit tests are measured against.
#pragma once

#include <cstdint>

#include "boardedit/board_model.h"
#include "boardedit/view_state.h"
#include "display/palette.h"
#include "display/spritesheet.h"
#include "pc/screen_point.h"

namespace display {
class Screen;
}

namespace boardedit {

// Left edge of the board's first column, at both zoom levels.
constexpr int kBoardLeft = 4;
// Zoomed in the window's top row starts this far down, plus scrollOffset.
constexpr int kZoomedInTop = 4;
// Zoomed out the rows start at rowGap + 4; the offset is not drawn.
constexpr int kZoomedOutTop = 6;

// Within a zoomed-in grid square at (x, y): where each sprite of a cell goes.
constexpr int kPadDy = 24;
constexpr int kValueDx = 6, kValueDy = 28;
constexpr int kCellPowerupDx = 8, kCellPowerupDy = 16;
constexpr int kCursorDx = 2, kCursorDy = 12;

// Five powerup icons, 10 pixels apart (each covers the foot of the one above).
constexpr int kPowerupColumnX = 250, kPowerupColumnY = 20, kPowerupColumnPitch = 10;
constexpr int kPowerups = 5;

// Eleven entries of the value column; the selected one gets a tab of the
// marker sprite at its left.
constexpr int kValueColumnX = 280, kValueColumnY = 4, kValueColumnPitch = 14;
constexpr int kValueMarkerX = 270;
constexpr int kValueOnPadDx = 6, kValueOnPadDy = 4;

// Zoomed-out block colours.
constexpr uint8_t kBlockCursor = display::kBrightGreen;
constexpr uint8_t kBlockPowerup = display::kBrightBlue;
constexpr uint8_t kBlockPainted = display::kGreyBright;
constexpr uint8_t kBlockPad = display::kGreyMid;

// A marked block: its rows' bands are tinted behind the cells, with a bar
// at the board's left edge, where no sprite goes.
constexpr uint8_t kBlockTint = 160 + 10;  // dark magenta
constexpr uint8_t kBlockBar = 160 + 31;   // bright magenta
constexpr int kBlockBarWidth = 2;

// Which rows of the picture belong to a marked block, by their numbers
// (counted from 1 at the first row). Empty: no block.
struct MarkedRows {
    int32_t topNumber = 0;  // of the window's top row
    int32_t low = 1, high = 0;
    bool holds(int32_t number) const { return number >= low && number <= high; }
    bool any() const { return low <= high; }
};

// The drag icon's corner lies this far left of and above the pointer.
constexpr int kDragIconDx = -4, kDragIconDy = -5;

// One board row as the zoomed-in view draws it, its grid squares from y
// down: the sprites of the seven cells and, on column cursorColumn (-1 for
// none), the cursor marker. What a row draws lies from y + kCellPowerupDy
// (the top of a powerup) to y + kValueDy + the frame height (the foot of a
// value), so rows drawn one pitch apart never touch; a board picture can be
// drawn a row at a time.
void drawZoomedInRow(display::Screen& screen, const Row& row, const display::SpriteSheet& sheet, int y,
                     int cursorColumn);

void drawPowerupColumn(display::Screen& screen, const display::SpriteSheet& sheet);
// The entry equal to brushValue is marked; a brush that is no entry marks none.
void drawValueColumn(display::Screen& screen, const display::SpriteSheet& sheet, int8_t brushValue);
// The window of the board at that zoom level; nothing without a board or on
// an empty one.
void drawBoardPicture(display::Screen& screen, const Board* board, const display::SpriteSheet& sheet, bool zoomedOut,
                      const MarkedRows& marked = {});
// The icon of frame draggedPowerup with the pointer at screen (x, y).
void drawDragIcon(display::Screen& screen, const display::SpriteSheet& sheet, int8_t draggedPowerup, int x, int y);

// The whole picture: clear, both columns with the brush's entry marked, the
// board at the view's zoom level, and, while a powerup is dragged, its icon
// at the pointer.
void drawBoardEditorScreen(display::Screen& screen, const Board* board, const display::SpriteSheet& sheet,
                           const ViewSettings& view, const EditingState& editing, pc::ScreenPoint pointer,
                           const MarkedRows& marked = {});

}  // namespace boardedit
