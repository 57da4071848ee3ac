// A Tiled map as far as a board needs it, read from the XML (.tmx, .tsx)
// or the JSON (.tmj, .tsj) form Tiled writes: the map's size, its tile
// layers with their tile numbers, the tilesets' tiles with the properties
// that say what they are, and what else the map holds (other layers,
// objects), which a board has no place for.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quotool {

// The bits of a tile number that flip or rotate the tile; the rest is the
// tile's global id.
constexpr uint32_t kFlipBits = 0xF0000000u;

// A tile's properties that a board reads; absent ones are nullopt, and one
// of another type than expected is held as written (see TileProperty).
struct TileProperty {
    std::string type;   // "int", "bool", "string", ... as Tiled names it
    std::string value;  // as text: "3", "true"
};

struct Tileset {
    uint32_t firstGid = 0;
    std::string name;
    std::string source;  // the file it was read from; empty when embedded
    std::map<uint32_t, std::map<std::string, TileProperty>> tiles;  // by tile id
};

struct TileLayer {
    std::string name;
    int64_t width = 0;
    int64_t height = 0;
    std::vector<uint32_t> gids;  // row by row from the top
};

struct TiledMap {
    int64_t width = 0;
    int64_t height = 0;
    bool infinite = false;
    std::vector<TileLayer> tileLayers;
    std::vector<Tileset> tilesets;
    // One line for each layer or object a board ignores.
    std::vector<std::string> ignored;
};

// Reads a map file, XML or JSON (told apart by its first character), and
// the tileset files it refers to (relative to the map's folder). nullopt
// after a refusal, whose message ("FILE: reason", FILE the map or a
// tileset) is in `error`.
std::optional<TiledMap> readTiledMap(const std::string& path, std::string& error);

// The same from the map's bytes, the map called `name` in messages, its
// tileset files looked up in `folder`.
std::optional<TiledMap> parseTiledMap(std::string bytes, const std::string& name, const std::string& folder,
                                      std::string& error);

}  // namespace quotool
