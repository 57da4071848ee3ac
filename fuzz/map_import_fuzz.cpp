// Any bytes as a Tiled map for "quotool board import", read as XML or JSON
// by their first character, with tileset files as export writes them (t.tsx
// and t.tsj) beside the map. A refusal says why; a board taken holds only
// cells the editor writes, one row per map row, keeps the board's
// invariants, and the editor reads back what its writer makes of it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "boardedit/board_file.h"
#include "display/spritesheet.h"
#include "fuzz/scratch_place.h"
#include "quotool/board_tiles.h"
#include "quotool/map_board.h"
#include "quotool/map_writer.h"
#include "quotool/tiled_map.h"
#include "tests/support/board_invariants.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "map import fuzz: %s\n", why.c_str());
    std::abort();
}

// A folder of this process's own holding the exported tilesets.
class TilesetFolder {
public:
    TilesetFolder()
        : path_((fuzzsession::scratchPlace() / ("quobble-map-import-fuzz-" + std::to_string(::getpid()))).string()) {
        std::filesystem::create_directories(path_);
        static display::SpriteSheet sheet{};
        const quotool::TilesetPicture picture = quotool::tilesetPicture(sheet);
        if (!quotool::writeTileset(path_ + "/t.tsx", quotool::MapForm::kXml, "t.png", picture) ||
            !quotool::writeTileset(path_ + "/t.tsj", quotool::MapForm::kJson, "t.png", picture))
            fail("can't write the tilesets");
    }
    ~TilesetFolder() { std::filesystem::remove_all(path_, ignored_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::error_code ignored_;
};

const std::string& folder() {
    static const TilesetFolder tilesets;
    return tilesets.path();
}

void checkCells(const boardedit::Board& board) {
    for (const boardedit::Row* row = board.firstRow; row; row = row->next) {
        for (const boardedit::Cell& cell : row->cells) {
            if (cell.value < 0 || cell.value > 9 || cell.painted > 1 || cell.powerup < 0 || cell.powerup > 5)
                fail("a cell the editor never writes");
            if (cell.value == 0 && cell.powerup != 0) fail("a powerup on an empty cell");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<quotool::TiledMap> map =
        quotool::parseTiledMap(std::string(reinterpret_cast<const char*>(data), size), "map", folder(), error);
    if (!map) {
        if (error.empty()) fail("a map refused without a reason");
        return 0;
    }
    std::unique_ptr<boardedit::Board> board;
    std::vector<std::string> ignored;
    if (!quotool::boardOfMap(*map, board, ignored, error)) {
        if (error.empty() || board) fail("a board refused without a reason, or handed out");
        return 0;
    }
    if (!board || board->rowCount != map->height) fail("the board's rows are not the map's");
    for (const std::string& line : ignored)
        if (line.empty()) fail("an empty warning");
    checkCells(*board);
    if (const std::string why = boardedit::boardInvariantViolation(*board); !why.empty()) fail(why);

    pc::StringSink sink;
    pc::TextWriter out(sink);
    if (!boardedit::writeBoard(board.get(), out)) fail("writing to memory failed");
    std::unique_ptr<boardedit::Board> again;
    pc::TextReader in(sink.bytes());
    if (!boardedit::readBoard(in, again) || again->rowCount != board->rowCount) fail("the editor can't read the board");
    return 0;
}
