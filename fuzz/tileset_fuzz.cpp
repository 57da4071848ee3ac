// Any bytes as the external tileset of a map for "quotool board import",
// read as XML or JSON by their first character. A map whose 7 x 2 tiles
// use every tile number the tileset can have from 1 to 14 is read with it:
// a refusal says why and names a file; a board taken holds only cells the
// editor writes, each tile taken by the properties the tileset gave it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "boardedit/board_model.h"
#include "fuzz/scratch_place.h"
#include "quotool/map_board.h"
#include "quotool/tiled_map.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "tileset fuzz: %s\n", why.c_str());
    std::abort();
}

const char kMap[] =
    R"({"type": "map", "width": 7, "height": 2, "infinite": false,
        "tilesets": [{"firstgid": 1, "source": "TILESET"}],
        "layers": [{"type": "tilelayer", "name": "pads", "width": 7, "height": 2,
                    "data": [1, 2, 3, 4, 5, 6, 7, 0, 8, 9, 10, 11, 12, 13]},
                   {"type": "tilelayer", "name": "powerups", "width": 7, "height": 2,
                    "data": [0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzsession::ScratchFile tileset("quobble-tileset-fuzz", ".tsj");
    static const std::string map = [] {
        std::string text = kMap;
        return text.replace(text.find("TILESET"), 7, tileset.path());
    }();
    std::ofstream(tileset.path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::string error;
    const std::optional<quotool::TiledMap> read = quotool::parseTiledMap(map, "map", "/", error);
    if (!read) {
        if (error.rfind(tileset.path() + ": ", 0) != 0 && error.rfind("map: ", 0) != 0)
            fail("a refusal that names no file: " + error);
        return 0;
    }
    if (read->tilesets.size() != 1) fail("the map's one tileset is not there");
    std::unique_ptr<boardedit::Board> board;
    std::vector<std::string> ignored;
    if (!quotool::boardOfMap(*read, board, ignored, error)) {
        if (error.empty() || board) fail("a board refused without a reason, or handed out");
        return 0;
    }
    if (!board || board->rowCount != 2) fail("the board's rows are not the map's");
    for (const boardedit::Row* row = board->firstRow; row; row = row->next) {
        for (const boardedit::Cell& cell : row->cells) {
            if (cell.value < 0 || cell.value > 9 || cell.painted > 1 || cell.powerup < 0 || cell.powerup > 5)
                fail("a cell the editor never writes");
            if (cell.value == 0 && cell.powerup != 0) fail("a powerup on an empty cell");
        }
    }
    return 0;
}
