// The two forms of Tiled's files, read into a TiledMap: XML through pugixml
// (.tmx maps, .tsx tilesets) and JSON through simdjson (.tmj, .tsj).
// Used by tiled_map.cpp, which reads the files and tells the forms apart.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "quotool/tiled_map.h"

namespace quotool::tiled {

// Reads an external tileset, given its source as the map names it, into
// the tileset (whose firstGid is set); false after a refusal in `error`.
using TilesetLoader = std::function<bool(const std::string& source, Tileset& tileset, std::string& error)>;

// Room to leave after a file's text, in its string's capacity, so that the
// JSON parser reads it in place (a long map is not copied).
constexpr std::size_t kTextRoom = 64;

// A map's or a tileset's text. False with the reason in `error`.
bool parseTmx(std::string& text, TiledMap& map, const TilesetLoader& load, std::string& error);
bool parseTmj(const std::string& text, TiledMap& map, const TilesetLoader& load, std::string& error);
bool parseTsx(std::string& text, Tileset& tileset, std::string& error);
bool parseTsj(const std::string& text, Tileset& tileset, std::string& error);

// The tile layer's data decoded by its encoding and compression: the tile
// numbers of a layer of width x height, or false with the reason.
bool decodeLayerData(std::string_view encoding, std::string_view compression, std::string_view text, int64_t width,
                     int64_t height, std::vector<uint32_t>& gids, std::string& error);

// How deep a file's elements or values may nest. Tiled's own files nest a
// few levels (groups of layers hold layers, maps hold tilesets hold tiles
// hold properties); the readers walk what is nested one level at a time,
// and a file beyond this is refused rather than walked.
constexpr int kMostNesting = 1000;

// The refusal of a file that nests deeper.
std::string tooDeep();

// What a map says of `infinite`: 0 or 1, false or true, as Tiled writes it
// in its two forms.
enum class Infinite { kNo, kYes, kNeither };
Infinite infiniteOf(std::string_view text);

}  // namespace quotool::tiled
