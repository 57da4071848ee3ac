// quotool board export BOARD -o MAP.tmx|MAP.tmj [-s SHEET]
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "display/spritesheet.h"
#include "quotool/board_file_check.h"
#include "quotool/board_tiles.h"
#include "quotool/command.h"
#include "quotool/input_file.h"
#include "quotool/map_writer.h"
#include "quotool/output_file.h"

namespace quotool {
namespace {

constexpr Option kOptions[] = {
    {"output", 'o', "MAP.tmx", "the map to write: .tmx (XML) or .tmj (JSON) (required)"},
    {"sheet", 's', "SHEET", "the sprite sheet the tiles are drawn from (default: default.pix here)"},
};

// The extension is lowercased first, so "MAP.TMX" gives kXml; a name with no extension or another
// one gives nullopt, which run reports as a usage error.
std::optional<MapForm> formOf(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".tmx") return MapForm::kXml;
    if (extension == ".tmj") return MapForm::kJson;
    return std::nullopt;
}

// The board's tiles, read with the check; false after a message when the
// editor would refuse the board or the board holds cells it never writes.
bool readTiles(const std::string& path, MapTiles& tiles) {
    // The callback adds each row's tiles as checkBoardFile reads it, so tiles can already hold
    // rows of a board that is refused later; run then returns kFailed without using them.
    const BoardFileCheck check =
        checkBoardFile(path, [&](const boardedit::Row& row) { addRowTiles(row, tiles.pads, tiles.powerups); });
    if (check.error) {
        failure(findingLine(path, *check.error, false));
        return false;
    }
    for (const Finding& warning : check.warnings) {
        // Any cell warning refuses the export, because a map holds only cells the editor writes.
        // Warnings about line ends or a Ctrl-Z byte only go to stderr, labelled as warnings, and
        // the export goes on.
        if (warning.inCells) {
            failure(findingLine(path, warning, false) + " (a map holds only cells the editor writes)");
            return false;
        }
    }
    for (const Finding& warning : check.warnings)
        std::fprintf(stderr, "quotool: %s\n", findingLine(path, warning, true).c_str());
    return true;
}

// The file's name as the file in `from`'s folder refers to it.
std::string nameBeside(const std::string& path) { return std::filesystem::path(path).filename().string(); }

int run(const Invocation& call) {
    const Arguments& args = call.arguments;
    if (args.operands.size() != 1)
        return usageError(call.command, args.operands.empty() ? "no board file named" : "one board file at a time");
    const std::string& board = args.operands[0];
    const std::string* output = args.value("output");
    if (!output) return usageError(call.command, "no output named (-o MAP.tmx or -o MAP.tmj)");
    const std::optional<MapForm> form = formOf(*output);
    if (!form) return usageError(call.command, "the map's name ends in .tmx (XML) or .tmj (JSON), not '" + *output + "'");
    const std::string sheetPath = args.has("sheet") ? *args.value("sheet") : std::string("default.pix");

    // The tileset's and picture's names are derived from the output name, so all three outputs are
    // known before anything is read.
    const std::string tileset = tilesetPathFor(*output, *form);
    const std::string picture = tilesetPicturePathFor(*output);
    const std::string inputs[] = {board, sheetPath};
    const std::string outputNames[] = {*output, tileset, picture};
    // checkOutputs gets the inputs and all three outputs before the board or sheet is read; any
    // result but kDone stops the command.
    if (checkOutputs(inputs, outputNames) != kDone) return kFailed;

    MapTiles tiles;
    if (!readTiles(board, tiles)) return kFailed;
    static display::SpriteSheet sheet{};
    if (const pc::FileOutcome loaded = display::loadSpriteSheet(sheetPath, sheet); !loaded)
        return failure(sheetPath + ": can't read the sprite sheet: " + unreadable(loaded.error()));

    const TilesetPicture tilesPicture = tilesetPicture(sheet);
    // The picture before the tileset that names it before the map that
    // names that: put in place in this order, each finds the one it names.
    OutputSet outputs;
    // Each writer returns false on failure and the command stops there. publish is reached only
    // after all three writes returned true.
    if (!writeTilesetPicture(picture, tilesPicture, &outputs)) return kFailed;
    // nameBeside gives only the file name, because the tileset refers to its picture in the same
    // folder, and the map refers to its tileset the same way.
    if (!writeTileset(tileset, *form, nameBeside(picture), tilesPicture, &outputs)) return kFailed;
    if (!writeMap(*output, *form, nameBeside(tileset), tiles, &outputs)) return kFailed;
    return outputs.publish() ? kDone : kFailed;
}

const Registration registration{Command{
    "board", "export", "BOARD -o MAP.tmx|MAP.tmj [-s SHEET]", "write a board as a Tiled map",
    "Writes the board as a finite Tiled map 7 tiles wide, one map row per board row\n"
    "with the first row at the bottom (as 'board render' draws it), tiles 32 x 32: XML\n"
    "with CSV tile data for .tmx, JSON for .tmj. Two tile layers: 'pads' (each cell's\n"
    "pad with its value, painted or not; an empty cell marked painted has a tile of its\n"
    "own, drawn as nothing) and above it 'powerups'. Beside the map go its tileset,\n"
    "MAP-tiles.tsx (or .tsj), and the tileset's picture MAP-tiles.png, an indexed PNG in\n"
    "the editors' palette (index 0 transparent) drawn from the sprite sheet as the board\n"
    "editor draws cells. Each tile carries properties that say what it is: 'value' and\n"
    "'painted' for pads, 'powerup' and 'name' for powerups. 'quotool board import'\n"
    "reads the map back, after Tiled too. The board must be one the editor reads and\n"
    "holds only cells the editor writes ('quotool board check --strict' tells); other\n"
    "oddities (line ends without CR, a Ctrl-Z byte) are warned about and not kept.",
    kOptions, run}};

}  // namespace
}  // namespace quotool
