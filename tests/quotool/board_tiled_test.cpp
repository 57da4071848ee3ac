// Board maps checked with Tiled itself: Tiled draws an exported map as
// "quotool board render" draws the board, and the maps Tiled writes from it
// (converted to the other form, with the tilesets embedded, with zlib or
// gzip tile data) import back to the same board file, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quotool/tile_data.h"
#include "tests/pc_files/scratch_dir.h"
#include "tests/quotool/quotool_runner.h"
#include "tests/quotool/tiled_programs.h"
#include "tests/support/case_name.h"

namespace {

using quotooltest::readRgbaPng;
using quotooltest::runQuotool;
using quotooltest::runTiledProgram;

const std::string kContent = std::string(QUOBBLE_SOURCE_DIR) + "/content/";

struct Sample {
    const char* name;
    std::string text;
};

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Sample> samples() {
    std::vector<Sample> list;
    for (const char* name : {"level1", "level2", "level3", "showcase"}) list.push_back({name, fileText(kContent + "dat/" + name)});
    list.push_back({"every_cell_kind", quotooltest::boardText(quotooltest::everyCellKind())});
    return list;
}

void PrintTo(const Sample& s, std::ostream* os) { *os << s.name; }

// A folder with the shipped sheet as default.pix and the board as "b".
class WithTiled : public testing::TestWithParam<Sample> {
protected:
    void SetUp() override {
        std::filesystem::copy_file(kContent + "default.pix", dir.path("default.pix"));
        dir.write("b", GetParam().text);
    }
    quotooltest::Run quotool(const std::vector<std::string>& args) { return runQuotool(args, dir.path()); }
    std::string tiled(const std::vector<std::string>& args) { return runTiledProgram("tiled", args, dir.path()); }
    // The board the map imports to, or what went wrong.
    std::string imported(const std::string& map) {
        const auto run = quotool({"board", "import", map, "-o", "back"});
        if (run.status != 0) return "import of " + map + " failed: " + run.err;
        return dir.read("back");
    }
    ScratchDir dir;
};

using TiledDraws = WithTiled;

TEST_P(TiledDraws, TheMapAsBoardRenderDrawsTheBoard) {
    ASSERT_EQ(quotool({"board", "render", "b", "-o", "render.png"}).status, 0);
    const auto render = readRgbaPng(dir.path("render.png"));
    ASSERT_TRUE(render.ok);
    for (const char* map : {"m.tmx", "m.tmj"}) {
        const auto run = quotool({"board", "export", "b", "-o", map});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(runTiledProgram("tmxrasterizer", {"--no-smoothing", map, "tiled.png"}, dir.path()), "");
        const auto drawn = readRgbaPng(dir.path("tiled.png"));
        ASSERT_TRUE(drawn.ok) << map;
        // The cell slots: the render's 4-pixel side margins aside.
        ASSERT_EQ(drawn.width, 7u * 32u) << map;
        ASSERT_EQ(drawn.height, render.height) << map;
        for (uint32_t y = 0; y < drawn.height; ++y)
            for (uint32_t x = 0; x < drawn.width; ++x)
                ASSERT_EQ(drawn.shownAt(x, y), render.shownAt(x + 4, y)) << map << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Quotool, TiledDraws, testing::ValuesIn(samples()), testsupport::NamedCase{});

// The exported map's CSV tile data as base64, compressed as asked, for
// Tiled to read and write again in that form.
std::string withBase64Data(std::string map, const std::string& compression) {
    const std::string open = "<data encoding=\"csv\">";
    for (std::size_t at = map.find(open); at != std::string::npos; at = map.find(open, at)) {
        const std::size_t start = at + open.size();
        const std::size_t end = map.find("</data>", start);
        std::vector<uint32_t> gids;
        std::string error;
        EXPECT_TRUE(quotool::decodeCsvTiles(map.substr(start, end - start), gids, error)) << error;
        const std::string data = "<data encoding=\"base64\" compression=\"" + compression + "\">" +
                                 quotool::encodeBase64Tiles(gids, compression);
        map.replace(at, end - at, data);
        at += data.size();
    }
    return map;
}

using TiledWrites = WithTiled;

TEST_P(TiledWrites, MapsThatImportToTheSameBoard) {
    const std::string board = dir.read("b");
    ASSERT_EQ(quotool({"board", "export", "b", "-o", "m.tmx"}).status, 0);
    ASSERT_EQ(quotool({"board", "export", "b", "-o", "j.tmj"}).status, 0);
    struct Conversion {
        std::vector<std::string> args;
        const char* mustHold;  // in what Tiled wrote, so the case tests what it says
    };
    const std::vector<Conversion> conversions = {
        {{"--export-map", "m.tmx", "tiled.tmj"}, "\"data\":["},
        {{"--export-map", "tiled.tmj", "tiled.tmx"}, "<data encoding=\"csv\">"},
        {{"--export-map", "j.tmj", "from-json.tmx"}, "<data encoding=\"csv\">"},
        {{"--export-map", "--embed-tilesets", "m.tmx", "embedded.tmx"}, "<property name=\"painted\" type=\"bool\""},
        {{"--export-map", "--embed-tilesets", "j.tmj", "embedded.tmj"}, "\"name\":\"painted\""},
    };
    for (const Conversion& c : conversions) {
        ASSERT_EQ(tiled(c.args), "");
        const std::string written = dir.read(c.args.back());
        EXPECT_NE(written.find(c.mustHold), std::string::npos) << c.args.back() << ":\n" << written.substr(0, 2000);
        EXPECT_TRUE(imported(c.args.back()) == board) << c.args.back();
    }
    // Tiled keeps the layer format of the map it read: given base64 data it
    // writes zlib or gzip data itself, as XML and as JSON.
    for (const std::string compression : {"zlib", "gzip"}) {
        dir.write("given.tmx", withBase64Data(dir.read("m.tmx"), compression));
        for (const std::string& out : {compression + ".tmx", compression + ".tmj"}) {
            ASSERT_EQ(tiled({"--export-map", "given.tmx", out}), "");
            const std::string written = dir.read(out);
            const std::string mark = out.ends_with(".tmx") ? "compression=\"" + compression + "\""
                                                           : "\"compression\":\"" + compression + "\"";
            EXPECT_NE(written.find(mark), std::string::npos) << out << ":\n" << written.substr(0, 2000);
            EXPECT_TRUE(imported(out) == board) << out;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Quotool, TiledWrites,
                         testing::Values(samples()[3], samples()[4]), testsupport::NamedCase{});

}  // namespace
