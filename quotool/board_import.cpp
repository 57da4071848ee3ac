// quotool board import MAP.tmx|MAP.tmj -o BOARD
#include <cstdio>
#include <memory>
#include <vector>

#include "boardedit/board_file.h"
#include "quotool/command.h"
#include "quotool/map_board.h"
#include "quotool/output_file.h"
#include "quotool/tiled_map.h"

namespace quotool {
namespace {

constexpr Option kOptions[] = {
    {"output", 'o', "BOARD", "the board file to write (required)"},
};

// The map is read and turned into a board before checkOutputs runs or anything is written. A map
// that is refused therefore ends the command with only its message.
int run(const Invocation& call) {
    const Arguments& args = call.arguments;
    if (args.operands.size() != 1)
        return usageError(call.command, args.operands.empty() ? "no map named" : "one map at a time");
    const std::string& mapPath = args.operands[0];
    const std::string* output = args.value("output");
    if (!output) return usageError(call.command, "no output named (-o BOARD)");

    std::string error;
    // readTiledMap fills error when it returns no map, and that message is shown as it stands.
    const std::optional<TiledMap> map = readTiledMap(mapPath, error);
    if (!map) return failure(error);
    std::unique_ptr<boardedit::Board> board;
    std::vector<std::string> ignored;
    // boardOfMap fills board and the list of ignored layers and objects; when it returns false,
    // its reason is prefixed with the map's path.
    if (!boardOfMap(*map, board, ignored, error)) return failure(mapPath + ": " + error);

    std::vector<std::string> inputs{mapPath};
    // A tileset with an empty source is taken as embedded in the map; only tilesets in files of
    // their own join the inputs.
    for (const Tileset& tileset : map->tilesets)
        if (!tileset.source.empty()) inputs.push_back(tileset.source);
    // The single output name goes in as a one-element list.
    if (checkOutputs(inputs, {output, 1}) != kDone) return kFailed;

    // The warnings for ignored items are printed only after every check has passed, one line each.
    for (const std::string& line : ignored)
        std::fprintf(stderr, "quotool: %s: warning: %s is ignored\n", mapPath.c_str(), line.c_str());
    OutputFile out;
    if (!out.open(*output)) return kFailed;
    pc::TextWriter text(out);
    // A failed write shows in the commit, which says why.
    (void)boardedit::writeBoard(board.get(), text);
    // The exit status depends on the commit alone.
    return out.commit() ? kDone : kFailed;
}

const Registration registration{Command{
    "board", "import", "MAP.tmx|MAP.tmj -o BOARD", "read a board from a Tiled map",
    "Reads a map as Tiled writes it, XML (.tmx) or JSON (.tmj), with its tilesets\n"
    "embedded or in their own files (.tsx, .tsj), its tile data as CSV or base64,\n"
    "plain or compressed with zlib or gzip, and writes the board it holds with the\n"
    "board editor's own writer. The map is 7 tiles wide and finite, one map row per\n"
    "board row with the board's first row at the bottom. The tile layer 'pads' gives\n"
    "each cell's pad, the tile layer 'powerups' (if there is one) its powerup; a tile\n"
    "is known by its properties (int 'value' 0 to 9 and bool 'painted' for a pad, int\n"
    "'powerup' 1 to 5 for a powerup), never by its place in the tileset, as 'quotool\n"
    "board export' writes them. Refused, naming the place (layer, column, row counted\n"
    "from 1 at the bottom) and writing nothing: another width, an infinite map, zstd\n"
    "data, a flipped or rotated tile, a tile that is no pad (in 'pads') or no powerup\n"
    "(in 'powerups'), a powerup over an empty cell. Other layers and objects are\n"
    "ignored, with one warning each.",
    kOptions, run}};

}  // namespace
}  // namespace quotool
