// quotool board export and board import through the real program, without
// Tiled: round trips, tiles known by their properties wherever the tileset
// puts them, what is ignored with a warning, and each refusal with its
// message, writing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "quotool/tile_data.h"
#include "quotool/tiled_map.h"
#include "tests/pc_files/scratch_dir.h"
#include "tests/quotool/indexed_png.h"
#include "tests/quotool/quotool_runner.h"
#include "tests/quotool/tiled_programs.h"
#include "tests/support/case_name.h"
#include "tests/support/file_faults.h"

namespace {

using boardedit::Cell;
using quotooltest::boardText;
using quotooltest::runQuotool;

const std::string kContent = std::string(QUOBBLE_SOURCE_DIR) + "/content/";

// Reads the whole file in binary mode, so CR LF line ends reach the comparisons unchanged. A file
// that cannot be opened gives an empty string, not an error.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A board of rows of any cells the editor writes, from a seed.
std::string randomBoard(unsigned seed) {
    // Seeded generator: the same seed gives the same board on every run, so a failing "random N"
    // case can be run again.
    std::mt19937 random(seed);
    // Gives 0 to n - 1 by taking the generator's output modulo n; for example, pick(40) is 0 to
    // 39.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Between 1 and 40 rows, so a board is never empty.
    std::vector<std::vector<Cell>> rows(static_cast<std::size_t>(1 + pick(40)));
    for (auto& row : rows) {
        // Seven cells to a row, the only width import accepts (see the WidthNotSeven refusals).
        for (int k = 0; k < 7; ++k) {
            // About a third of cells get value 0; the rest get 1 to 9, the range the pad check in
            // the refusals names.
            const auto value = static_cast<int8_t>(pick(3) == 0 ? 0 : 1 + pick(9));
            // A powerup only on a cell whose value is not 0, and then on about half of them,
            // always 1 to 5. This avoids the "powerup over an empty cell" refusal and the export
            // refusal of a powerup outside the editor's five.
            const auto powerup = static_cast<int8_t>(value == 0 || pick(2) == 0 ? 0 : 1 + pick(5));
            // The first field is always 10 and the third is 0 or 1; only cells the editor writes,
            // so export must not refuse any of them.
            row.push_back({10, value, static_cast<uint8_t>(pick(2)), powerup});
        }
    }
    // Turns the rows into the editor's board text, the form both compared sides take.
    return boardText(rows);
}

// Quotool in a folder with the shipped sheet as default.pix.
class Maps : public testing::Test {
protected:
    // Each test has its own scratch folder, so the copy never meets an existing file. With the
    // sheet under its default name, export needs no -s option.
    void SetUp() override { std::filesystem::copy_file(kContent + "default.pix", dir.path("default.pix")); }
    // Runs quotool with the scratch folder as working directory, so every relative name in args
    // and in the maps resolves inside it.
    quotooltest::Run quotool(const std::vector<std::string>& args) { return runQuotool(args, dir.path()); }
    // The board after export to the map and import back, or what failed.
    std::string roundTrip(const std::string& board, const std::string& map) {
        dir.write("b", board);
        auto run = quotool({"board", "export", "b", "-o", map});
        if (run.status != 0) return "export failed: " + run.err;
        run = quotool({"board", "import", map, "-o", "back"});
        if (run.status != 0) return "import failed: " + run.err;
        // Import must also be silent. A warning counts as a failed round trip even when the status
        // is 0.
        if (!run.err.empty()) return "import said: " + run.err;
        return dir.read("back");
    }
    ScratchDir dir;
};

// Four shipped boards, one board of every cell kind and 16 seeded random boards, each through both
// XML (.tmx) and JSON (.tmj): 42 round trips that must match byte for byte.
TEST_F(Maps, SampleAndRandomBoardsComeBackByteForByte) {
    std::vector<std::pair<std::string, std::string>> boards;
    for (const char* name : {"level1", "level2", "level3", "showcase"}) boards.emplace_back(name, fileText(kContent + "dat/" + name));
    boards.emplace_back("every cell kind", boardText(quotooltest::everyCellKind()));
    for (unsigned seed = 1; seed <= 16; ++seed) boards.emplace_back("random " + std::to_string(seed), randomBoard(seed));
    for (const auto& [name, board] : boards)
        for (const char* map : {"m.tmx", "m.tmj"}) EXPECT_TRUE(roundTrip(board, map) == board) << name << " via " << map;
}

// The map's own name decides the tileset's name: "maps/level.tmx" gives "maps/level-tiles.tsx" and
// "maps/level-tiles.png" in the same folder.
TEST_F(Maps, ExportWritesTheTilesetAndItsIndexedPictureBesideTheMap) {
    dir.write("b", boardText(quotooltest::everyCellKind()));
    std::filesystem::create_directory(dir.path("maps"));
    ASSERT_EQ(quotool({"board", "export", "b", "-o", "maps/level.tmx"}).status, 0);
    // The map refers to the tileset by a relative name and numbers its tiles from 1.
    EXPECT_NE(dir.read("maps/level.tmx").find("<tileset firstgid=\"1\" source=\"level-tiles.tsx\""), std::string::npos);
    EXPECT_NE(dir.read("maps/level-tiles.tsx").find("<image source=\"level-tiles.png\" width=\"384\" height=\"64\""),
              std::string::npos);
    // ImageMagick's identify must see an 8-bit paletted picture with transparency, 384 by 64
    // pixels, which is the size the tileset states.
    EXPECT_EQ(quotooltest::commandOutput("identify -format '%w %h %z %[type]' " + dir.path("maps/level-tiles.png")),
              "384 64 8 PaletteAlpha");
    // The upper-case extension still picks JSON, and the tileset then takes the JSON tileset
    // extension .tsj.
    ASSERT_EQ(quotool({"board", "export", "b", "-o", "maps/level.TMJ"}).status, 0);
    EXPECT_NE(dir.read("maps/level.TMJ").find("\"source\": \"level-tiles.tsj\""), std::string::npos);
    EXPECT_NE(dir.read("maps/level-tiles.tsj").find("\"name\": \"painted\""), std::string::npos);
}

// The tile numbers of a layer of an exported .tmx, to change by hand.
class TmxMap {
public:
    // The parse result is not checked. Text that is not XML leaves an empty document, whose map()
    // node is null.
    explicit TmxMap(const std::string& text) { document_.load_string(text.c_str()); }
    // The layer's CSV tile numbers in file order. A decode error is dropped, so a damaged layer
    // gives whatever numbers were decoded.
    std::vector<uint32_t> tiles(const char* layer) const {
        std::vector<uint32_t> gids;
        std::string error;
        quotool::decodeCsvTiles(data(layer).text().get(), gids, error);
        return gids;
    }
    // Writes the numbers as CSV between a leading and a trailing newline. An empty list writes
    // just "\n".
    void setTiles(const char* layer, const std::vector<uint32_t>& gids) {
        std::string csv = "\n";
        // Comma after every number but the last, newline after the last: {1, 2} gives "\n1,2\n".
        for (std::size_t i = 0; i < gids.size(); ++i) csv += std::to_string(gids[i]) + (i + 1 < gids.size() ? "," : "\n");
        data(layer).text().set(csv.c_str());
    }
    pugi::xml_node map() const { return document_.child("map"); }
    // Saves with pugixml's own formatting, so the text read back can differ in spacing from
    // quotool's export.
    std::string text() const {
        std::ostringstream out;
        document_.save(out);
        return out.str();
    }

private:
    // Looks only at direct children of <map>. A layer moved into a <group> is no longer found
    // here.
    pugi::xml_node data(const char* layer) const { return map().find_child_by_attribute("layer", "name", layer).child("data"); }
    pugi::xml_document document_;
};

TEST_F(Maps, TilesAreKnownByTheirPropertiesWhereverTheTilesetPutsThem) {
    const std::string board = boardText(quotooltest::everyCellKind());
    dir.write("b", board);
    ASSERT_EQ(quotool({"board", "export", "b", "-o", "m.tmx"}).status, 0);
    // Tiles renumbered (id i becomes 5i + 3 mod 24) and listed backwards...
    const auto moved = [](uint32_t gid, uint32_t firstGid) { return gid == 0 ? 0 : firstGid + ((gid - 1) * 5 + 3) % 24; };
    pugi::xml_document tileset;
    ASSERT_TRUE(tileset.load_file(dir.path("m-tiles.tsx").c_str()));
    pugi::xml_node root = tileset.child("tileset");
    // The tiles are copied out first, because moving nodes while walking the sibling list would
    // change the walk.
    std::vector<pugi::xml_node> tiles(root.children("tile").begin(), root.children("tile").end());
    // Prepending each tile in turn reverses their order. Each id is renumbered with the same map
    // the gids get below, so every gid still names the same tile.
    for (pugi::xml_node tile : tiles) {
        tile.attribute("id") = moved(tile.attribute("id").as_uint() + 1, 0);
        root.prepend_move(tile);
    }
    // The image goes back in front of all the tiles, so only the tiles' order and ids differ from
    // the export.
    root.prepend_move(root.child("image"));
    ASSERT_TRUE(tileset.save_file(dir.path("m-tiles.tsx").c_str()));
    // ...and after another tileset of ten tiles, so they start at 11.
    TmxMap map(dir.read("m.tmx"));
    // An inline tileset of 10 tiles before ours takes gids 1 to 10, so ours must start at 11.
    pugi::xml_node other = map.map().insert_child_before("tileset", map.map().child("tileset"));
    other.append_attribute("firstgid") = 1;
    other.append_attribute("name") = "other";
    other.append_attribute("tilecount") = 10;
    map.map().find_child_by_attribute("tileset", "source", "m-tiles.tsx").attribute("firstgid") = 11;
    for (const char* layer : {"pads", "powerups"}) {
        std::vector<uint32_t> gids = map.tiles(layer);
        // The board of every cell kind has 16 rows of 7.
        ASSERT_EQ(gids.size(), 7u * 16u);
        for (uint32_t& gid : gids) gid = moved(gid, 11);
        map.setTiles(layer, gids);
    }
    dir.write("m.tmx", map.text());
    const auto run = quotool({"board", "import", "m.tmx", "-o", "back"});
    ASSERT_EQ(run.status, 0) << run.err;
    // An equal board shows that import finds each pad and powerup by its tile properties, not by
    // its place or id.
    EXPECT_TRUE(dir.read("back") == board);
}

TEST_F(Maps, OtherLayersAndObjectsAreIgnoredWithAWarningEach) {
    const std::string board = fileText(kContent + "dat/level1");
    dir.write("b", board);
    ASSERT_EQ(quotool({"board", "export", "b", "-o", "m.tmx"}).status, 0);
    TmxMap map(dir.read("m.tmx"));
    // An extra tile layer, an object layer of two objects, an image layer and a group: each of the
    // first three must give exactly one warning.
    pugi::xml_node notes = map.map().append_child("layer");
    notes.append_attribute("name") = "notes";
    pugi::xml_node objects = map.map().append_child("objectgroup");
    objects.append_attribute("name") = "spawns";
    objects.append_child("object");
    objects.append_child("object");
    map.map().append_child("imagelayer").append_attribute("name") = "sky";
    // Layers in a group are the map's own.
    pugi::xml_node group = map.map().append_child("group");
    group.append_move(map.map().find_child_by_attribute("layer", "name", "pads"));
    dir.write("m.tmx", map.text());
    const auto run = quotool({"board", "import", "m.tmx", "-o", "back"});
    EXPECT_EQ(run.status, 0);
    // The whole of standard error is compared, so the warnings must come in document order and
    // nothing else may be said.
    EXPECT_EQ(run.err,
              "quotool: m.tmx: warning: tile layer 'notes' is ignored\n"
              "quotool: m.tmx: warning: object layer 'spawns' (2 objects) is ignored\n"
              "quotool: m.tmx: warning: image layer 'sky' is ignored\n");
    EXPECT_TRUE(dir.read("back") == board);
}

TEST_F(Maps, AMapWithoutPowerupsLayerIsABoardWithoutPowerups) {
    // A one-row board with powerups 3 and 5.
    dir.write("b", "1 0 3  2 8 0  0 8 0  0 0 0  9 8 5  1 0 0  1 0 0");
    ASSERT_EQ(quotool({"board", "export", "b", "-o", "m.tmx"}).status, 0);
    TmxMap map(dir.read("m.tmx"));
    // Without a powerups layer, import still succeeds and writes every powerup field as 0, with
    // the other fields kept.
    map.map().remove_child(map.map().find_child_by_attribute("layer", "name", "powerups"));
    dir.write("m.tmx", map.text());
    ASSERT_EQ(quotool({"board", "import", "m.tmx", "-o", "back"}).status, 0);
    EXPECT_EQ(dir.read("back"), "1 0 0  2 8 0  0 8 0  0 0 0  9 8 0  1 0 0  1 0 0");
}

TEST_F(Maps, ExportWarnsOfWhatTheMapDoesNotKeep) {
    // Line ends without CR: the board's cells are kept, its line ends become
    // the editor's CR LF.
    dir.write("b", "1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0\n2 8 1  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0");
    const auto run = quotool({"board", "export", "b", "-o", "m.tmj"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "quotool: b:1: warning: line end without CR (the editor writes CR LF)\n");
    ASSERT_EQ(quotool({"board", "import", "m.tmj", "-o", "back"}).status, 0);
    // Import writes the editor's CR LF between rows and nothing after the last one, as the input
    // also ended.
    EXPECT_EQ(dir.read("back"),
              "1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0\r\n2 8 1  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0");
}

// ---- Refusals ----------------------------------------------------------------

// Tile number i of the layer of the exported m.tmx set to gid.
void setTile(ScratchDir& dir, const char* layer, std::size_t i, uint32_t gid) {
    // i counts tiles in the layer's data order. at() throws if i lies past the layer. The expected
    // messages show the numbering: index 0 is reported as column 1, row 29, and index 7 * 26 + 6 =
    // 188 as column 7, row 3. So the column is i mod 7 + 1 and the row is 29 - i / 7.
    TmxMap map(dir.read("m.tmx"));
    std::vector<uint32_t> gids = map.tiles(layer);
    gids.at(i) = gid;
    map.setTiles(layer, gids);
    dir.write("m.tmx", map.text());
}

// Replaces only the first match. If nothing matches, the fatal assertion ends this helper and not
// the calling lambda or test, and the failure shows the searched text.
void replaceIn(ScratchDir& dir, const char* name, const std::string& from, const std::string& to) {
    std::string text = dir.read(name);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    dir.write(name, text.replace(at, from.size(), to));
}

// One refusal case, run after showcase has been exported as m.tmx and j.tmj. prepare spoils the
// folder; quotool is then run with args and must exit with status.
struct Refusal {
    const char* name;
    void (*prepare)(ScratchDir&);
    std::vector<std::string> args;
    int status;
    const char* err;  // what standard error starts with
};

// For cases where the arguments alone are wrong.
void nothing(ScratchDir&) {}

// The pads layer of m.tmx in the oldest form, one <tile gid="..."/> element
// a tile, the first tile's gid attribute written as `first`.
void asTileElements(ScratchDir& d, const char* first) {
    // The original layer's tiles are read before the text is rewritten. Gid 0 becomes a bare
    // <tile/>, and only the first element's gid carries the raw string under test.
    TmxMap map(d.read("m.tmx"));
    const std::vector<uint32_t> gids = map.tiles("pads");
    std::string elements = "<data>";
    for (std::size_t i = 0; i < gids.size(); ++i)
        elements += i == 0 ? std::string("<tile gid=\"") + first + "\"/>"
                  : gids[i] == 0 ? std::string("<tile/>")
                                 : "<tile gid=\"" + std::to_string(gids[i]) + "\"/>";
    elements += "</data>";
    std::string text = d.read("m.tmx");
    // Replaces the first CSV data element in the file, taken here as the pads layer. Adding 7, the
    // length of "</data>", takes in the closing tag.
    const auto from = text.find("<data encoding=\"csv\">");
    const auto to = text.find("</data>", from) + 7;
    d.write("m.tmx", text.replace(from, to - from, elements));
}

// The pads layer of m.tmx as base64 of `count` tiles (the layer's own, then
// ones) compressed as `compression`, its height attribute as `height`.
void asPackedTiles(ScratchDir& d, const char* compression, std::size_t count, const char* height) {
    // Keeps the layer's own tiles and pads the end with gid 1, or cuts it off. Against the layer's
    // 203, count 202 drops one tile and 204 adds one.
    std::vector<uint32_t> gids = TmxMap(d.read("m.tmx")).tiles("pads");
    gids.resize(count, 1);
    std::string text = d.read("m.tmx");
    const auto from = text.find("<data encoding=\"csv\">");
    const auto to = text.find("</data>", from) + 7;
    text.replace(from, to - from,
                 std::string("<data encoding=\"base64\" compression=\"") + compression + "\">" +
                     quotool::encodeBase64Tiles(gids, compression) + "</data>");
    d.write("m.tmx", text);
    // Only the pads layer's height changes, and this relies on the export writing name, width and
    // height="29" in that order. A height of 40000 then makes import expect 7 x 40000 = 280000
    // tiles.
    replaceIn(d, "m.tmx", "name=\"pads\" width=\"7\" height=\"29\"", std::string("name=\"pads\" width=\"7\" height=\"") + height + "\"");
}

// `depth` arrays one in another: [[[...]]].
std::string nestedArrays(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

// The pads layer of m.tmx inside `depth` groups, one in another.
void padsInGroups(ScratchDir& d, int depth) {
    std::string text = d.read("m.tmx");
    // Relies on the pads layer being the layer with id 1. The 8 added after the find is the length
    // of "</layer>".
    const auto from = text.find("<layer id=\"1\"");
    const auto to = text.find("</layer>", from) + 8;
    std::string opened, closed;
    // With depth 2 the result is <group><group><layer ...>...</layer></group></group>.
    for (int i = 0; i < depth; ++i) {
        opened += "<group>";
        closed += "</group>";
    }
    d.write("m.tmx", text.replace(from, to - from, opened + text.substr(from, to - from) + closed));
}

// The folder holds the sample board "showcase" as b (29 rows; its top row
// holds painted pads 1 to 7, its third row from the top is empty), exported
// as m.tmx and j.tmj.
const Refusal kRefusals[] = {
    {"WidthNotSeven", [](ScratchDir& d) { replaceIn(d, "m.tmx", "width=\"7\" height=\"29\" tilewidth", "width=\"8\" height=\"29\" tilewidth"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: the map is 8 tiles wide; a board is 7\n"},
    {"WidthNotSevenInJson", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"width\": 7", "\"width\": 6"); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: the map is 6 tiles wide; a board is 7\n"},
    {"InfiniteMap", [](ScratchDir& d) { replaceIn(d, "m.tmx", "infinite=\"0\"", "infinite=\"1\""); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: an infinite map; a board is a finite map 7 tiles wide (untick Infinite in the map's properties)\n"},
    {"ZstdData", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"data\": [", "\"encoding\": \"base64\", \"compression\": \"zstd\", \"data\": \"KLUv\", \"unused\": ["); },
     {"board", "import", "j.tmj", "-o", "out"}, 1,
     "quotool: j.tmj: layer 'pads': zstd-compressed tile data; save the map with the tile layer format CSV or Base64 (zlib)\n"},
    {"FlippedTile", [](ScratchDir& d) { setTile(d, "pads", 0, 13u | 0x80000000u); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: layer 'pads', column 1, row 29: a flipped or rotated tile (the board's tiles stand upright)\n"},
    {"RotatedTile", [](ScratchDir& d) { setTile(d, "powerups", 7 * 26 + 6, 10u | 0x20000000u); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: layer 'powerups', column 7, row 3: a flipped or rotated tile (the board's tiles stand upright)\n"},
    {"PowerupInThePads", [](ScratchDir& d) { setTile(d, "pads", 1, 10); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: layer 'pads', column 2, row 29: tile 9 of tileset 'quobble' is no pad (no int property 'value' "
     "from 0 to 9 with a bool 'painted')\n"},
    {"PadInThePowerups", [](ScratchDir& d) { setTile(d, "powerups", 2, 1); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: layer 'powerups', column 3, row 29: tile 0 of tileset 'quobble' is no powerup (no int property "
     "'powerup' from 1 to 5)\n"},
    {"PowerupOverAnEmptyCell", [](ScratchDir& d) { setTile(d, "powerups", 7 * 2 + 3, 10); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: layer 'powerups', column 4, row 27: a powerup over an empty cell\n"},
    {"TileInNoTileset", [](ScratchDir& d) { replaceIn(d, "m.tmx", "firstgid=\"1\"", "firstgid=\"2\""); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: layer 'pads', column 1, row 1: tile number 1 is in no tileset\n"},
    {"NoPadsLayer", [](ScratchDir& d) { replaceIn(d, "m.tmx", "name=\"pads\"", "name=\"Pads\""); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: no tile layer named 'pads'\n"},
    {"TwoPadsLayers", [](ScratchDir& d) { replaceIn(d, "m.tmx", "name=\"powerups\"", "name=\"pads\""); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: two tile layers are named 'pads'\n"},
    {"LayerOfAnotherSize", [](ScratchDir& d) { replaceIn(d, "m.tmx", "1,2,3,4,5,6,7\n", "1,2,3,4,5,6\n"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: layer 'pads' holds 202 tiles in 7 x 29, not the map's 7 x 29\n"},
    {"CsvTileNumberBeyond32Bits", [](ScratchDir& d) { replaceIn(d, "m.tmx", "1,2,3,4,5,6,7\n", "4294967296,2,3,4,5,6,7\n"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: layer 'pads': CSV tile data holds something that is no tile number\n"},
    {"CsvLargestTileNumber", [](ScratchDir& d) { setTile(d, "pads", 0, UINT32_MAX); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: layer 'pads', column 1, row 29: a flipped or rotated tile (the board's tiles stand upright)\n"},
    {"CsvEmptyPlace", [](ScratchDir& d) { replaceIn(d, "m.tmx", "1,2,3,4,5,6,7\n", "1,,3,4,5,6,7\n"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: layer 'pads': an empty place in the CSV tile data\n"},
    {"CsvNoNumber", [](ScratchDir& d) { replaceIn(d, "m.tmx", "1,2,3,4,5,6,7\n", "1,2,+3,4,5,6,7\n"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: layer 'pads': CSV tile data holds something that is no tile number\n"},
    {"DamagedBase64", [](ScratchDir& d) { replaceIn(d, "m.tmx", "<data encoding=\"csv\">", "<data encoding=\"base64\">!"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: layer 'pads': the base64 tile data is damaged\n"},
    {"DamagedZlib", [](ScratchDir& d) { replaceIn(d, "m.tmx", "<data encoding=\"csv\">", "<data encoding=\"base64\" compression=\"zlib\">eJw=<!--"); replaceIn(d, "m.tmx", "</data>", "--></data>"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: layer 'pads': the zlib tile data is damaged or holds another number of tiles than 203\n"},
    {"MissingTileset", [](ScratchDir& d) { std::filesystem::remove(d.path("m-tiles.tsx")); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m-tiles.tsx: no such file\n"},
    {"TilesetThatIsNoFile", [](ScratchDir& d) { replaceIn(d, "m.tmx", "source=\"m-tiles.tsx\"", "source=\"/dev/zero\""); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: /dev/zero: not a file\n"},
    {"DamagedTileset", [](ScratchDir& d) { d.write("j-tiles.tsj", "{\"tiles\": [{\"id\": 1, "); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j-tiles.tsj: not well-formed JSON: "},
    {"NotWellFormedXml", [](ScratchDir& d) { d.write("x.tmx", "<map>\n<layer>\n</map>"); },
     {"board", "import", "x.tmx", "-o", "out"}, 1, "quotool: x.tmx: not well-formed XML at line 3: "},
    {"NotWellFormedJson", [](ScratchDir& d) { d.write("x.tmj", "{\"width\": }"); },
     {"board", "import", "x.tmj", "-o", "out"}, 1, "quotool: x.tmj: not well-formed JSON: [json.exception.parse_error.101] parse error at line 1, column 11"},
    // The JSON form read value by value: every kind of value where a tile
    // number stands, a fault of the text anywhere (also in what a board
    // ignores, and after the map), and a fault of the text told before a
    // refusal of what it says.
    {"JsonTileNumberBelowZero", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"data\": [", "\"data\": [-1, "); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: layer 'pads': tile data holds something that is no tile number\n"},
    {"JsonTileNumberWithAFraction", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"data\": [", "\"data\": [1.5, "); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: layer 'pads': tile data holds something that is no tile number\n"},
    {"JsonTileNumberBeyond32Bits", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"data\": [", "\"data\": [4294967296, "); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: layer 'pads': tile data holds something that is no tile number\n"},
    {"JsonTileNumbersNested", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"data\": [", "\"data\": [[1, 2], "); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: layer 'pads': tile data holds something that is no tile number\n"},
    {"JsonTileDataAnObject", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"data\": [", "\"data\": {}, \"unused\": ["); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: layer 'pads': tile data holds something that is no tile number\n"},
    {"JsonMapTallerThanItsLayers", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"height\": 29", "\"height\": 2000000000"); },
     {"board", "import", "j.tmj", "-o", "out"}, 1,
     "quotool: j.tmj: layer 'pads' holds 203 tiles in 7 x 29, not the map's 7 x 2000000000\n"},
    {"JsonWidthWithAFraction", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"width\": 7", "\"width\": 7.0"); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: \"width\" is no whole number\n"},
    {"JsonLayersNotAList", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"layers\": [", "\"layers\": 1, \"unused\": ["); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: \"layers\" is no array\n"},
    {"JsonTilesetFromGidZero", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"firstgid\": 1", "\"firstgid\": 0"); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: a tileset without a firstgid from 1 up\n"},
    {"JsonOfAnotherType", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"type\": \"map\"", "\"type\": \"tileset\""); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: not a Tiled map: no object of \"type\": \"map\"\n"},
    {"JsonFaultInWhatABoardIgnores", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"nextobjectid\": 1", "\"nextobjectid\": [1, {\"a\": nul}]"); },
     {"board", "import", "j.tmj", "-o", "out"}, 1,
     "quotool: j.tmj: not well-formed JSON: [json.exception.parse_error.101] parse error at line 13, column 31"},
    {"JsonSomethingAfterTheMap", [](ScratchDir& d) { d.write("j.tmj", d.read("j.tmj") + "\n{}"); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: not well-formed JSON: [json.exception.parse_error.101]"},
    {"JsonFaultAfterARefusal", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"width\": 7", "\"width\": 6"); d.write("j.tmj", d.read("j.tmj") + ","); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: not well-formed JSON: [json.exception.parse_error.101]"},
    {"JsonNotUtf8", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"name\": \"pads\"", "\"name\": \"p\xFF\""); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: not well-formed JSON: [json.exception.parse_error.101]"},
    // Hostile maps: nesting deeper than any reader walks, sizes a layer
    // can't hold, tile numbers in any form held to one grammar, and faults
    // that must name their file.
    {"GroupsNestedTooDeep", [](ScratchDir& d) { padsInGroups(d, 999); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: nesting deeper than 1000 levels\n"},
    {"GroupsNestedAHundredThousandDeep", [](ScratchDir& d) { padsInGroups(d, 100000); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: nesting deeper than 1000 levels\n"},
    {"JsonNestedTooDeepInWhatABoardIgnores", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"nextobjectid\": 1", "\"nextobjectid\": " + nestedArrays(1000)); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: nesting deeper than 1000 levels\n"},
    {"JsonNestedAHundredThousandDeep", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"nextobjectid\": 1", "\"nextobjectid\": " + nestedArrays(100000)); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: nesting deeper than 1000 levels\n"},
    {"JsonGroupsNestedDeep", [](ScratchDir& d) {
         // Nests groups in the JSON layers list instead of arrays in an ignored member, so the
         // depth limit must hold while layers are walked too.
         std::string groups;
         // Each level opens both a group object and its "layers" array; all 60000 levels are
         // closed again below, so the text stays well-formed.
         for (int i = 0; i < 60000; ++i) groups += "{\"type\": \"group\", \"layers\": [";
         for (int i = 0; i < 60000; ++i) groups += "]}";
         // Placed as the first layer, followed by a comma before the real layers.
         replaceIn(d, "j.tmj", "\"layers\": [", "\"layers\": [" + groups + ", ");
     },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: nesting deeper than 1000 levels\n"},
    {"TilesetNestedDeep", [](ScratchDir& d) { replaceIn(d, "j-tiles.tsj", "\"margin\": 0", "\"margin\": " + nestedArrays(100000)); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j-tiles.tsj: nesting deeper than 1000 levels\n"},
    {"ShortCompleteZlibStream", [](ScratchDir& d) { asPackedTiles(d, "zlib", 202, "29"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: layer 'pads': the zlib tile data is damaged or holds another number of tiles than 203\n"},
    {"ShortCompleteGzipStream", [](ScratchDir& d) { asPackedTiles(d, "gzip", 196, "29"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: layer 'pads': the gzip tile data is damaged or holds another number of tiles than 203\n"},
    {"LongerZlibStream", [](ScratchDir& d) { asPackedTiles(d, "zlib", 204, "29"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: layer 'pads': the zlib tile data is damaged or holds another number of tiles than 203\n"},
    {"SmallStreamClaimingAHugeLayer", [](ScratchDir& d) { asPackedTiles(d, "zlib", 203, "40000"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: layer 'pads': the zlib tile data is damaged or holds another number of tiles than 280000\n"},
    {"LayerSizeBeyond64Bits", [](ScratchDir& d) { asPackedTiles(d, "zlib", 203, "2635249153387078802"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: layer 'pads': a layer of 7 x 2635249153387078802 tiles is larger than any board\n"},
    {"TileElementOfLetters", [](ScratchDir& d) { asTileElements(d, "abc"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: layer 'pads': tile data holds something that is no tile number\n"},
    {"TileElementBelowZero", [](ScratchDir& d) { asTileElements(d, "-1"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: layer 'pads': tile data holds something that is no tile number\n"},
    {"TileElementWithAFraction", [](ScratchDir& d) { asTileElements(d, "1.9"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: layer 'pads': tile data holds something that is no tile number\n"},
    {"TileElementWithLettersAfter", [](ScratchDir& d) { asTileElements(d, "2x"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: layer 'pads': tile data holds something that is no tile number\n"},
    {"TileElementWithAPlus", [](ScratchDir& d) { asTileElements(d, "+2"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: layer 'pads': tile data holds something that is no tile number\n"},
    {"TileElementEmpty", [](ScratchDir& d) { asTileElements(d, ""); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: layer 'pads': tile data holds something that is no tile number\n"},
    {"TileElementBeyond32Bits", [](ScratchDir& d) { asTileElements(d, "4294967296"); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: layer 'pads': tile data holds something that is no tile number\n"},
    {"InfiniteTrue", [](ScratchDir& d) { replaceIn(d, "m.tmx", "infinite=\"0\"", "infinite=\"true\""); },
     {"board", "import", "m.tmx", "-o", "out"}, 1,
     "quotool: m.tmx: an infinite map; a board is a finite map 7 tiles wide (untick Infinite in the map's properties)\n"},
    {"InfiniteNeither", [](ScratchDir& d) { replaceIn(d, "m.tmx", "infinite=\"0\"", "infinite=\"yes\""); },
     {"board", "import", "m.tmx", "-o", "out"}, 1, "quotool: m.tmx: the map attribute infinite=\"yes\" is neither 0 nor 1\n"},
    {"JsonInfiniteOne", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"infinite\": false", "\"infinite\": 1"); },
     {"board", "import", "j.tmj", "-o", "out"}, 1,
     "quotool: j.tmj: an infinite map; a board is a finite map 7 tiles wide (untick Infinite in the map's properties)\n"},
    {"JsonInfiniteTrueAsText", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"infinite\": false", "\"infinite\": \"true\""); },
     {"board", "import", "j.tmj", "-o", "out"}, 1,
     "quotool: j.tmj: an infinite map; a board is a finite map 7 tiles wide (untick Infinite in the map's properties)\n"},
    {"JsonInfiniteNull", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"infinite\": false", "\"infinite\": null"); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: \"infinite\" is neither true nor false\n"},
    {"JsonHeightBeyond64Bits", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"height\": 29", "\"height\": 99999999999999999999"); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: \"height\" is 99999999999999999999, beyond any board\n"},
    {"JsonMissingTilesetThenAFault", [](ScratchDir& d) { std::filesystem::remove(d.path("j-tiles.tsj")); replaceIn(d, "j.tmj", "\"visible\": true", "\"visible\": tru"); },
     {"board", "import", "j.tmj", "-o", "out"}, 1, "quotool: j.tmj: not well-formed JSON: [json.exception.parse_error.101]"},
    {"TilesetNameWithANul", [](ScratchDir& d) {
         // The tileset name gains an escaped NUL and a newline. The expected message shows them as
         // \x00 and \x0A, so control characters are printed escaped.
         replaceIn(d, "j-tiles.tsj", "\"name\": \"quobble\"", "\"name\": \"quo\\u0000b\\nble\"");
         // The first pads gid 13 becomes 10. By the PowerupInThePads case, gid 10 is tile 9, no
         // pad, so the refusal must print the odd tileset name.
         replaceIn(d, "j.tmj", "\"data\": [\n13,", "\"data\": [\n10,");
     },
     {"board", "import", "j.tmj", "-o", "out"}, 1,
     "quotool: j.tmj: layer 'pads', column 1, row 29: tile 9 of tileset 'quo\\x00b\\x0Able' is no pad (no int property "
     "'value' from 0 to 9 with a bool 'painted')\n"},
    {"NoMap", [](ScratchDir& d) { d.write("x.tmx", "hello"); },
     {"board", "import", "x.tmx", "-o", "out"}, 1, "quotool: x.tmx: not a Tiled map (neither XML nor JSON)\n"},
    {"MissingMap", nothing, {"board", "import", "none.tmx", "-o", "out"}, 1, "quotool: none.tmx: no such file\n"},
    {"ImportOntoTheMap", nothing, {"board", "import", "m.tmx", "-o", "m.tmx"}, 1, "quotool: m.tmx: is the input m.tmx, not written\n"},
    {"ImportOntoTheTileset", nothing, {"board", "import", "m.tmx", "-o", "m-tiles.tsx"}, 1,
     "quotool: m-tiles.tsx: is the input m-tiles.tsx, not written\n"},
    {"ImportWithoutOutput", nothing, {"board", "import", "m.tmx"}, 2, "quotool board import: no output named (-o BOARD)\n"},
    {"ImportWithoutMap", nothing, {"board", "import", "-o", "out"}, 2, "quotool board import: no map named\n"},
    {"ExportOfAForeignPowerup", [](ScratchDir& d) { d.write("odd", "1 0 7  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0"); },
     {"board", "export", "odd", "-o", "out.tmx"}, 1,
     "quotool: odd:1: powerup 7 in cell 1 is not one of the editor's five (a map holds only cells the editor writes)\n"},
    {"ExportOfABoardTheEditorRefuses", [](ScratchDir& d) { d.write("odd", "1 0 0\r\nA 8 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0"); },
     {"board", "export", "odd", "-o", "out.tmx"}, 1, "quotool: odd:1: line too short\n"},
    {"ExportOfAValueByteAboveNine", [](ScratchDir& d) { d.write("odd", "1 0 0  A 8 0  1 0 0  1 0 0  1 0 0  1 0 0  1 0 0"); },
     {"board", "export", "odd", "-o", "out.tmj"}, 1,
     "quotool: odd:1: value byte above '9' in cell 2 reads as value 1 (a map holds only cells the editor writes)\n"},
    {"ExportToAnotherKindOfFile", nothing, {"board", "export", "b", "-o", "out.xml"}, 2,
     "quotool board export: the map's name ends in .tmx (XML) or .tmj (JSON), not 'out.xml'\n"},
    {"ExportWithoutSheet", nothing, {"board", "export", "b", "-o", "out.tmx", "-s", "none.pix"}, 1,
     "quotool: none.pix: can't read the sprite sheet: no such file\n"},
    {"ExportOntoTheBoard", [](ScratchDir& d) { std::filesystem::copy_file(d.path("b"), d.path("b.tmx")); },
     {"board", "export", "b.tmx", "-o", "b.tmx"}, 1, "quotool: b.tmx: is the input b.tmx, not written\n"},
    {"ExportsTilesOntoTheSheet", [](ScratchDir& d) { std::filesystem::copy_file(d.path("default.pix"), d.path("out-tiles.png")); },
     {"board", "export", "b", "-o", "out.tmx", "-s", "out-tiles.png"}, 1,
     "quotool: out-tiles.png: is the input out-tiles.png, not written\n"},
    {"ExportIntoAMissingFolder", nothing, {"board", "export", "b", "-o", "none/out.tmx"}, 1,
     "quotool: none/out-tiles.png: can't write: No such file or directory\n"},
};

// Lets googletest print a case by its name instead of by its bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class MapRefusal : public Maps, public testing::WithParamInterface<Refusal> {};

TEST_P(MapRefusal, SaysWhyAndWritesNothing) {
    const Refusal& r = GetParam();
    dir.write("b", fileText(kContent + "dat/showcase"));
    ASSERT_EQ(quotool({"board", "export", "b", "-o", "m.tmx"}).status, 0);
    ASSERT_EQ(quotool({"board", "export", "b", "-o", "j.tmj"}).status, 0);
    r.prepare(dir);
    // The snapshot is taken after prepare, so only files quotool writes, changes or leaves behind
    // make a difference.
    const auto before = testsupport::folderContents(dir.path());
    const auto run = quotool(r.args);
    EXPECT_EQ(run.status, r.status);
    const std::string err(r.err);
    // Only the start of standard error must match. Messages that go on with the JSON or XML
    // parser's own detail then need only their fixed prefix. A shorter output gives a shorter
    // substring and fails.
    EXPECT_EQ(run.err.substr(0, err.size()), err);
    EXPECT_EQ(run.out, "");
    // The folder must be unchanged: no output, no partial file and no tileset.
    EXPECT_EQ(testsupport::folderContents(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Quotool, MapRefusal, testing::ValuesIn(kRefusals), testsupport::NamedCase{});

// What Tiled or another program may write around the map a board needs.
struct JsonVariant {
    const char* name;
    void (*change)(ScratchDir&);
};

// Each change must still import, silently, to the same showcase board.
const JsonVariant kJsonVariants[] = {
    {"ByteOrderMark", [](ScratchDir& d) { d.write("j.tmj", "\xEF\xBB\xBF" + d.read("j.tmj")); }},
    {"WhiteSpaceAfter", [](ScratchDir& d) { d.write("j.tmj", d.read("j.tmj") + " \r\n\t\n"); }},
    {"MembersABoardIgnores", [](ScratchDir& d) {
         // Members in front of "type" that a board does not use. Their values hold every JSON
         // kind, including an escaped character, and none of them may raise a warning or a fault.
         replaceIn(d, "j.tmj", "\"type\": \"map\"",
                   "\"class\": null, \"properties\": [{\"name\": \"a\", \"type\": \"class\", \"value\": {\"b\": "
                   "[true, false, null, -2.5e3, \"\\u00e9\\n\"]}}], \"type\": \"map\"");
     }},
    {"TileDataInOneLine", [](ScratchDir& d) {
         // Removes every newline after a comma in the whole file, not only in the tile data. The
         // search restarts at the same place, which is safe because each replacement drops the
         // newline it found.
         std::string text = d.read("j.tmj");
         for (std::size_t at = text.find(",\n"); at != std::string::npos; at = text.find(",\n", at)) text.replace(at, 2, ",");
         d.write("j.tmj", text);
     }},
    {"AnEscapedKey", [](ScratchDir& d) { replaceIn(d, "j.tmj", "\"width\": 7", "\"w\\u0069dth\": 7"); }},
};

void PrintTo(const JsonVariant& v, std::ostream* os) { *os << v.name; }

class JsonMap : public Maps, public testing::WithParamInterface<JsonVariant> {};

// Standard error must be empty as well: none of these changes may cause a warning.
TEST_P(JsonMap, ImportsToTheSameBoard) {
    const std::string board = fileText(kContent + "dat/showcase");
    dir.write("b", board);
    ASSERT_EQ(quotool({"board", "export", "b", "-o", "j.tmj"}).status, 0);
    GetParam().change(dir);
    const auto run = quotool({"board", "import", "j.tmj", "-o", "back"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(dir.read("back") == board);
}

INSTANTIATE_TEST_SUITE_P(Quotool, JsonMap, testing::ValuesIn(kJsonVariants), testsupport::NamedCase{});

// CSV tile data as other programs may write it: zeros before a number,
// white space around the numbers, a comma after the last.
TEST_F(Maps, CsvTileDataWithZerosSpacesAndAFinalComma) {
    const std::string board = fileText(kContent + "dat/showcase");
    dir.write("b", board);
    ASSERT_EQ(quotool({"board", "export", "b", "-o", "m.tmx"}).status, 0);
    // Leading zeros, spaces and a tab around tile numbers are accepted, while "+3" is refused
    // (CsvNoNumber).
    replaceIn(dir, "m.tmx", "1,2,3,4,5,6,7\n", "0001, 2 ,\t3,4,5,6,7\n");
    // Only the first layer's data gets a comma after its last number and a CR LF before the
    // closing tag.
    replaceIn(dir, "m.tmx", "\n</data>", ",\r\n </data>");
    const auto run = quotool({"board", "import", "m.tmx", "-o", "back"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(dir.read("back") == board);
}

// A map's text given as it is, with no room after it (as the fuzzer gives
// it), reads as the same file does.
TEST_F(Maps, MapTextWithoutRoomAfterItReadsAsTheFile) {
    dir.write("b", fileText(kContent + "dat/showcase"));
    ASSERT_EQ(quotool({"board", "export", "b", "-o", "j.tmj"}).status, 0);
    std::string text = dir.read("j.tmj");
    // Asks the string to give up spare capacity, so its storage ends right after the text and a
    // read past the end would fall outside it.
    text.shrink_to_fit();
    std::string error;
    // The folder is passed so the relative tileset name can be resolved. The same error string is
    // reused for both reads.
    const auto fromText = quotool::parseTiledMap(text, "j.tmj", dir.path(), error);
    ASSERT_TRUE(fromText) << error;
    const auto fromFile = quotool::readTiledMap(dir.path("j.tmj"), error);
    ASSERT_TRUE(fromFile) << error;
    // The pads and powerups layers, each of 7 x 29 = 203 tiles, must be read the same from text
    // and from file.
    ASSERT_EQ(fromText->tileLayers.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(fromText->tileLayers[i].gids, fromFile->tileLayers[i].gids);
    EXPECT_EQ(fromText->tileLayers[0].gids.size(), 7u * 29u);
}

TEST_F(Maps, FullDiskLeavesTheOldBoard) {
    dir.write("b", fileText(kContent + "dat/showcase"));
    ASSERT_EQ(quotool({"board", "export", "b", "-o", "m.tmj"}).status, 0);
    dir.write("out", "old");
    // Declared outside the block, so the result outlives the size limit.
    quotooltest::Run run;
    {
        // The limit holds only within this block, so the reads below are not limited. 512 bytes is
        // less than showcase's 29 rows of board text.
        testsupport::FileSizeLimit limit(512);
        run = quotool({"board", "import", "m.tmj", "-o", "out"});
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quotool: out: error writing: File too large\n");
    // The old 3-byte content survives, so import must not cut down or replace the output before
    // its whole write has succeeded.
    EXPECT_EQ(dir.read("out"), "old");
}

}  // namespace
