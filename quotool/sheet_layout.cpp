/*
 * Maps between sheet frames and picture pixels for the grid and strip layouts. sheetGrid,
 * spriteStrip and findSprite choose a SheetLayout. pictureOfSheet and placePicture both go through
 * forEachPixel, which pairs each frame pixel's sheet offset with its picture offset, so export and
 * import use one mapping in opposite directions.
 */
#include "quotool/sheet_layout.h"

#include <cctype>

namespace quotool {

using display::kFrameHeight;
using display::kFrameWidth;

// The defaults: frame 0, all kFrameCount frames, 10 columns.
SheetLayout sheetGrid() { return SheetLayout{}; }

SheetLayout spriteStrip(int row) {
    const display::SpriteEntry& sprite = display::spriteTable.at(static_cast<std::size_t>(row));
    // Setting columns to frameCount puts every frame in one row. at() throws std::out_of_range for
    // a row outside the table.
    return SheetLayout{sprite.firstFrame, sprite.frameCount, sprite.frameCount};
}

std::optional<int> findSprite(std::string_view name) {
    // Compares byte by byte with tolower, so only ASCII case is ignored; the first matching row
    // wins.
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    for (int row = 0; row < display::kSpriteCount; ++row)
        if (same(name, display::spriteTable[row].name)) return row;
    return std::nullopt;
}

namespace {
// Calls visit(frame pixel, picture offset) for every pixel of the layout.
template <typename Visit>
void forEachPixel(const SheetLayout& layout, Visit visit) {
    // For grid frame 12, frameX is 2 × 24 = 48 and frameY is 1 × 14 = 14, so pixel (0, 0) lands at
    // picture offset 14 × 240 + 48.
    const int width = layout.width();
    for (int k = layout.firstFrame; k < layout.firstFrame + layout.frameCount; ++k)
        for (int y = 0; y < kFrameHeight; ++y)
            for (int x = 0; x < kFrameWidth; ++x)
                visit(static_cast<std::size_t>(k) * display::kFrameBytes + y * kFrameWidth + x,
                      static_cast<std::size_t>(layout.frameY(k) + y) * width + layout.frameX(k) + x);
}
}  // namespace

std::vector<uint8_t> pictureOfSheet(const display::SpriteSheet& sheet, const SheetLayout& layout) {
    // Cells of a partly filled last row are never visited and stay 0.
    std::vector<uint8_t> picture(static_cast<std::size_t>(layout.width()) * layout.height(), 0);
    forEachPixel(layout, [&](std::size_t from, std::size_t to) { picture[to] = sheet[from]; });
    return picture;
}

void placePicture(const std::vector<uint8_t>& picture, const SheetLayout& layout, display::SpriteSheet& sheet) {
    // The lambda's parameters are named in reverse, so the same pairs copy from the picture into
    // the sheet.
    forEachPixel(layout, [&](std::size_t to, std::size_t from) { sheet[to] = picture[from]; });
}

}  // namespace quotool
