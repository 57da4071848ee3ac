// The tiles a board becomes in a Tiled map: a pad with its value (painted or
// not), an empty cell marked painted, and the five powerup icons, each a
// slot of the editor's zoomed-in picture of a cell. Tiles are told apart by
// the properties they carry, never by their place in the tileset, so a
// designer may reorder or extend the tileset.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "boardedit/board_model.h"
#include "display/spritesheet.h"

namespace quotool {

// What a tile stands for: a pad (value 1..9, painted or not), an empty cell
// marked painted (value 0, painted), or a powerup icon (powerup 1..5).
struct TileKind {
    int8_t value = 0;
    bool painted = false;
    int8_t powerup = 0;

    bool isPowerup() const { return powerup != 0; }
    bool operator==(const TileKind&) const = default;
};

// The properties of a tile: "value" (int) and "painted" (bool) for pads,
// "powerup" (int) for powerups, which also carry their "name" (string).
constexpr const char* kValueProperty = "value";
constexpr const char* kPaintedProperty = "painted";
constexpr const char* kPowerupProperty = "powerup";
constexpr const char* kNameProperty = "name";

// The two tile layers of a board's map, pads below.
constexpr const char* kPadsLayer = "pads";
constexpr const char* kPowerupsLayer = "powerups";

constexpr int kTileColumns = 12;
constexpr int kTileRows = 2;
constexpr int kTileCount = kTileColumns * kTileRows;
constexpr int kPowerupCount = 5;

// The exported tileset's tiles, by tile id: unpainted pads 1 to 9 and
// powerups 1 to 3 in the first row, painted pads 1 to 9, powerups 4 and 5
// and the empty painted cell in the second.
const std::array<TileKind, kTileCount>& exportedTiles();

// A row's cells as tile numbers of the map (tile id + 1; 0 for none: an
// empty unpainted cell, no powerup), added to the lists of the pads and of
// the powerups layer. Only for cells the editor writes (powerup 0 to 5).
void addRowTiles(const boardedit::Row& row, std::vector<uint8_t>& pads, std::vector<uint8_t>& powerups);

// The powerup's name as the sprite editor shows its sprite ("Paint").
std::string powerupName(int powerup);

// The tileset's picture as palette indices, kTileColumns x kTileRows slots
// of one row pitch square, drawn with the editor's own drawing of a row.
struct TilesetPicture {
    int width = 0;
    int height = 0;
    int tileSize = 0;
    std::vector<uint8_t> indices;
};
TilesetPicture tilesetPicture(const display::SpriteSheet& sheet);

}  // namespace quotool
