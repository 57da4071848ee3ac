// A board written as a Tiled map: the map (.tmx in XML, .tmj in JSON), its
// tileset beside it (.tsx or .tsj) and the tileset's indexed PNG. The XML
// goes through pugixml and the JSON through nlohmann-json; the tile numbers,
// a row of the board to a line, are streamed into their place, so a board of
// any length costs no more than its tile numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quotool/board_tiles.h"
#include "quotool/output_file.h"

namespace quotool {

enum class MapForm { kXml, kJson };

// The map's tile numbers, row by row from the top, seven to a row: for
// each cell the tile id + 1 of its pad and of its powerup, 0 for none.
struct MapTiles {
    std::vector<uint8_t> pads;
    std::vector<uint8_t> powerups;
    int64_t rows() const { return static_cast<int64_t>(pads.size() / 7); }
};

// The file names of a map's tileset and its picture: "level1.tmx" gives
// "level1-tiles.tsx" and "level1-tiles.png" beside it.
std::string tilesetPathFor(const std::string& mapPath, MapForm form);
std::string tilesetPicturePathFor(const std::string& mapPath);

// Each writes its file through the safe replace, as one of the set's
// outputs when there is one (else put in place at once); false after a
// message.
bool writeTilesetPicture(const std::string& path, const TilesetPicture& picture, OutputSet* set = nullptr);
bool writeTileset(const std::string& path, MapForm form, const std::string& pictureName, const TilesetPicture& picture,
                  OutputSet* set = nullptr);
bool writeMap(const std::string& path, MapForm form, const std::string& tilesetName, const MapTiles& tiles,
              OutputSet* set = nullptr);

}  // namespace quotool
