// Where the frames of a sheet lie in a picture: the whole sheet as a grid
// of ten frames to a row (frame n at column n mod 10, row n div 10), or one
// sprite's frames left to right in a strip.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "display/spritesheet.h"

namespace quotool {

struct SheetLayout {
    int firstFrame = 0;
    int frameCount = display::kFrameCount;
    int columns = 10;

    int rows() const { return (frameCount + columns - 1) / columns; }
    int width() const { return columns * display::kFrameWidth; }    // unscaled
    int height() const { return rows() * display::kFrameHeight; }  // unscaled
    // The top-left corner of frame k (counted in the sheet) in the picture.
    int frameX(int k) const { return (k - firstFrame) % columns * display::kFrameWidth; }
    int frameY(int k) const { return (k - firstFrame) / columns * display::kFrameHeight; }
};

// All 120 frames, 240 x 168.
SheetLayout sheetGrid();
// The frames of sprite `row` of the sprite table in one row.
SheetLayout spriteStrip(int row);

// The row of the sprite table with this name as the sprite editor shows it,
// compared without regard to case.
std::optional<int> findSprite(std::string_view name);

// The picture's palette indices, width() x height(), row by row.
std::vector<uint8_t> pictureOfSheet(const display::SpriteSheet& sheet, const SheetLayout& layout);
// The reverse: the frames of the layout taken from such a picture.
void placePicture(const std::vector<uint8_t>& picture, const SheetLayout& layout, display::SpriteSheet& sheet);

}  // namespace quotool
