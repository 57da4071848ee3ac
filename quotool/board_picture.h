// Where a board's cells lie in quotool's pictures of it: one band of a row
// pitch per row, first row at the bottom, with the sprites of a row (from a
// powerup's top to a value's foot) in the middle of its band, and the
// columns at the screen's pitch with the screen's left margin on both sides.
// The board picture and the map tiles are both cut from the editor's own
// drawing by it, so Tiled's picture of a map and quotool's of the board agree.
#pragma once

#include "boardedit/board_render.h"
#include "boardedit/view_state.h"
#include "display/spritesheet.h"

namespace quotool {

struct BoardPictureLayout {
    int rowPitch;
    int columnPitch;
    int bandTop;  // of a row drawn at y = 0
    int width;    // of the whole picture, both margins included

    // The left edge of column j's slot: its grid square.
    int slotLeft(int column) const { return boardedit::kBoardLeft + column * columnPitch; }
};

inline BoardPictureLayout boardPictureLayout() {
    const boardedit::ViewSettings zoomedIn = boardedit::kZoomedIn;
    const int top = boardedit::kCellPowerupDy;
    const int bottom = boardedit::kValueDy + display::kFrameHeight;
    const int right = boardedit::kBoardLeft + (boardedit::kColumns - 1) * zoomedIn.columnPitch() +
                      boardedit::kCellPowerupDx + display::kFrameWidth;
    const int margin = (zoomedIn.rowPitch() - (bottom - top)) / 2;
    return {zoomedIn.rowPitch(), zoomedIn.columnPitch(), top - margin, right + boardedit::kBoardLeft};
}

}  // namespace quotool
