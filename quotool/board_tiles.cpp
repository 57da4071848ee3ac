#include "quotool/board_tiles.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "display/palette.h"
#include "display/screen.h"
#include "quotool/board_picture.h"

namespace quotool {

namespace {

using boardedit::Cell;

constexpr std::array<TileKind, kTileCount> makeTiles() {
    std::array<TileKind, kTileCount> tiles{};
    for (int row = 0; row < kTileRows; ++row) {
        TileKind* line = tiles.data() + row * kTileColumns;
        for (int value = 1; value <= 9; ++value) line[value - 1] = {static_cast<int8_t>(value), row == 1, 0};
    }
    const int powerupSlots[kPowerupCount] = {9, 10, 11, kTileColumns + 9, kTileColumns + 10};
    for (int p = 1; p <= kPowerupCount; ++p) tiles[powerupSlots[p - 1]] = {0, false, static_cast<int8_t>(p)};
    tiles[kTileCount - 1] = {0, true, 0};
    return tiles;
}

// Made when the program is built: a long board asks for millions of tiles.
constexpr std::array<TileKind, kTileCount> kTiles = makeTiles();

constexpr std::optional<int> tileOf(const TileKind& kind) {
    const auto& tiles = kTiles;
    const auto found = std::find(tiles.begin(), tiles.end(), kind);
    if (found == tiles.end()) return std::nullopt;
    return static_cast<int>(found - tiles.begin());
}

// Tile numbers (tile id + 1, 0 for none) made once: pads by value and
// painted state, powerups by number.
struct TileNumbers {
    std::array<std::array<uint8_t, 2>, 10> pads{};
    std::array<uint8_t, kPowerupCount + 1> powerups{};

    constexpr TileNumbers() {
        const auto number = [](const TileKind& kind) { return static_cast<uint8_t>(tileOf(kind).value_or(-1) + 1); };
        for (int value = 0; value <= 9; ++value)
            for (int painted = 0; painted <= 1; ++painted)
                pads[value][painted] = number({static_cast<int8_t>(value), painted == 1, 0});
        for (int p = 1; p <= kPowerupCount; ++p) powerups[p] = number({0, false, static_cast<int8_t>(p)});
    }
};

constexpr TileNumbers kNumbers;

// Tile id's picture: its cell drawn by the editor in a row's first column,
// cut out of the band the board picture gives a row.
void drawTile(display::Screen& screen, const display::SpriteSheet& sheet, int id, TilesetPicture& picture) {
    const BoardPictureLayout layout = boardPictureLayout();
    const TileKind& kind = exportedTiles()[id];
    boardedit::Row row;
    for (Cell& cell : row.cells) cell.value = 0;
    // A powerup is drawn as a pad of value 1 carrying it (from a sheet
    // without pads and values).
    row.cells[0] = Cell{10, kind.isPowerup() ? int8_t{1} : kind.value, kind.painted ? uint8_t{1} : uint8_t{0},
                        kind.powerup};
    screen.fillRect(0, layout.bandTop, layout.width, layout.rowPitch, display::kBlack);
    boardedit::drawZoomedInRow(screen, row, sheet, 0, -1);
    const display::BackBuffer& pixels = screen.pixels();
    const int left = (id % kTileColumns) * picture.tileSize;
    const int top = (id / kTileColumns) * picture.tileSize;
    for (int y = 0; y < picture.tileSize; ++y)
        std::memcpy(&picture.indices[static_cast<std::size_t>(top + y) * picture.width + left],
                    &pixels[static_cast<std::size_t>(layout.bandTop + y) * display::kScreenWidth + layout.slotLeft(0)],
                    static_cast<std::size_t>(picture.tileSize));
}

}  // namespace

const std::array<TileKind, kTileCount>& exportedTiles() {
    return kTiles;
}

void addRowTiles(const boardedit::Row& row, std::vector<uint8_t>& pads, std::vector<uint8_t>& powerups) {
    std::array<uint8_t, boardedit::kColumns> padLine{};
    std::array<uint8_t, boardedit::kColumns> powerupLine{};
    for (int k = 0; k < boardedit::kColumns; ++k) {
        const Cell& cell = row.cells[k];
        if (cell.value < 0 || cell.value > 9) continue;
        padLine[k] = kNumbers.pads[cell.value][cell.painted != 0 ? 1 : 0];
        if (cell.value != 0 && cell.powerup >= 0 && cell.powerup <= kPowerupCount)
            powerupLine[k] = kNumbers.powerups[cell.powerup];
    }
    pads.insert(pads.end(), padLine.begin(), padLine.end());
    powerups.insert(powerups.end(), powerupLine.begin(), powerupLine.end());
}

std::string powerupName(int powerup) {
    const int frame = display::powerupFrame(powerup);
    for (const display::SpriteEntry& sprite : display::spriteTable)
        if (sprite.firstFrame == frame) return sprite.name;
    return "powerup " + std::to_string(powerup);
}

TilesetPicture tilesetPicture(const display::SpriteSheet& sheet) {
    const BoardPictureLayout layout = boardPictureLayout();
    TilesetPicture picture;
    picture.tileSize = layout.rowPitch;
    picture.width = kTileColumns * picture.tileSize;
    picture.height = kTileRows * picture.tileSize;
    picture.indices.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);

    // Powerup icons alone: drawn as the editor draws a pad's powerup, with a
    // copy of the sheet whose pads and values are transparent, so that only
    // the icon is left where the editor puts it.
    static display::SpriteSheet iconsOnly;
    iconsOnly = sheet;
    for (const int frame : {display::kFramePad, display::kFramePaintedPad})
        std::memset(display::frameAt(iconsOnly, frame), 0, display::kFrameBytes);
    for (int value = 1; value <= 9; ++value)
        std::memset(display::frameAt(iconsOnly, display::valueFrame(value)), 0, display::kFrameBytes);

    // A screen of its own to draw the tiles on, as the editor draws cells.
    const auto screen = std::make_unique<display::Screen>();
    for (int id = 0; id < kTileCount; ++id)
        drawTile(*screen, exportedTiles()[id].isPowerup() ? iconsOnly : sheet, id, picture);
    return picture;
}

}  // namespace quotool
