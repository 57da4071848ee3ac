// The exported tileset says what each tile is in the editors' own terms:
// a powerup tile's name is the one the editors give that powerup (the
// sprite editor's name for the sprite the board editor draws it with), and
// the tiles' properties are the board's cells. Read from the .tsx and the
// .tsj as Tiled reads them, and checked against the board the map was
// exported from, cell by cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "display/spritesheet.h"
#include "tests/pc_files/scratch_dir.h"
#include "tests/quotool/quotool_runner.h"
#include "tests/quotool/tiled_programs.h"

namespace {

using boardedit::Cell;

const std::string kContent = std::string(QUOBBLE_SOURCE_DIR) + "/content/";

// A property as Tiled holds it: its type and its value as text.
using Properties = std::map<std::string, std::pair<std::string, std::string>>;
using Tiles = std::map<int, Properties>;

Tiles tsxTiles(const std::string& text) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text.c_str()));
    Tiles tiles;
    for (const pugi::xml_node tile : document.child("tileset").children("tile")) {
        Properties& properties = tiles[tile.attribute("id").as_int(-1)];
        for (const pugi::xml_node p : tile.child("properties").children("property"))
            properties[p.attribute("name").value()] = {p.attribute("type") ? p.attribute("type").value() : "string",
                                                       p.attribute("value").value()};
    }
    return tiles;
}

Tiles tsjTiles(const std::string& text) {
    const nlohmann::json tileset = nlohmann::json::parse(text);
    Tiles tiles;
    for (const auto& tile : tileset.at("tiles")) {
        Properties& properties = tiles[tile.at("id").get<int>()];
        for (const auto& p : tile.at("properties")) {
            const auto& value = p.at("value");
            const std::string shown = value.is_string()    ? value.get<std::string>()
                                      : value.is_boolean() ? (value.get<bool>() ? "true" : "false")
                                                           : value.dump();
            properties[p.at("name").get<std::string>()] = {p.at("type").get<std::string>(), shown};
        }
    }
    return tiles;
}

// The name the editors give the powerup: the sprite editor's name of the
// sprite the board editor draws it with.
std::string editorsPowerupName(int powerup) {
    for (const display::SpriteEntry& sprite : display::spriteTable)
        if (sprite.firstFrame == display::powerupFrame(powerup)) return sprite.name;
    return "(no sprite)";
}

// A layer's tile numbers, from the top row down.
std::vector<uint32_t> tmxLayer(const std::string& text, const char* layer) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text.c_str()));
    std::string csv = document.child("map").find_child_by_attribute("layer", "name", layer).child("data").text().get();
    for (char& c : csv)
        if (c == ',') c = ' ';
    std::istringstream numbers(csv);
    std::vector<uint32_t> gids;
    for (uint32_t gid = 0; numbers >> gid;) gids.push_back(gid);
    return gids;
}

std::vector<uint32_t> tmjLayer(const std::string& text, const char* layer) {
    const nlohmann::json map = nlohmann::json::parse(text);
    for (const auto& l : map.at("layers"))
        if (l.at("name") == layer) return l.at("data").get<std::vector<uint32_t>>();
    return {};
}

class ExportedTileset : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(kContent + "default.pix", dir.path("default.pix"));
        rows = quotooltest::everyCellKind();
        dir.write("b", quotooltest::boardText(rows));
        for (const char* map : {"m.tmx", "m.tmj"})
            ASSERT_EQ(quotooltest::runQuotool({"board", "export", "b", "-o", map}, dir.path()).status, 0) << map;
    }
    ScratchDir dir;
    std::vector<std::vector<Cell>> rows;
};

TEST_F(ExportedTileset, TsxAndTsjSayTheSameOfEveryTile) {
    const Tiles tsx = tsxTiles(dir.read("m-tiles.tsx"));
    EXPECT_FALSE(tsx.empty());
    EXPECT_EQ(tsx, tsjTiles(dir.read("m-tiles.tsj")));
}

TEST_F(ExportedTileset, EachPowerupOnceUnderTheEditorsNameAndEachPadKindOnce) {
    for (const Tiles& tiles : {tsxTiles(dir.read("m-tiles.tsx")), tsjTiles(dir.read("m-tiles.tsj"))}) {
        std::map<int, std::string> powerups;
        std::set<std::pair<int, bool>> pads;
        for (const auto& [id, properties] : tiles) {
            if (properties.contains("powerup")) {
                EXPECT_EQ(properties.size(), 2u) << "tile " << id;
                EXPECT_EQ(properties.at("powerup").first, "int") << "tile " << id;
                EXPECT_EQ(properties.at("name").first, "string") << "tile " << id;
                const int powerup = std::stoi(properties.at("powerup").second);
                EXPECT_TRUE(powerups.emplace(powerup, properties.at("name").second).second) << "powerup " << powerup;
            } else {
                ASSERT_EQ(properties.size(), 2u) << "tile " << id;
                EXPECT_EQ(properties.at("value").first, "int") << "tile " << id;
                EXPECT_EQ(properties.at("painted").first, "bool") << "tile " << id;
                const int value = std::stoi(properties.at("value").second);
                const bool painted = properties.at("painted").second == "true";
                EXPECT_TRUE(pads.emplace(value, painted).second) << "pad " << value << " " << painted;
            }
        }
        std::map<int, std::string> editors;
        for (int powerup = 1; powerup <= 5; ++powerup) editors[powerup] = editorsPowerupName(powerup);
        EXPECT_EQ(powerups, editors);
        std::set<std::pair<int, bool>> padKinds{{0, true}};
        for (int value = 1; value <= 9; ++value)
            for (const bool painted : {false, true}) padKinds.emplace(value, painted);
        EXPECT_EQ(pads, padKinds) << "pads 1 to 9, painted or not, and the empty cell marked painted";
    }
}

// Every cell of the map, read through the tileset's properties, is the
// board's cell: its pad's value and paint, and its powerup.
TEST_F(ExportedTileset, TheMapsTilesArePropertiesOfTheBoardsCells) {
    struct Form {
        const char* map;
        Tiles tiles;
        std::vector<uint32_t> pads, powerups;
    };
    const std::string tmx = dir.read("m.tmx");
    const std::string tmj = dir.read("m.tmj");
    const Form forms[] = {
        {"m.tmx", tsxTiles(dir.read("m-tiles.tsx")), tmxLayer(tmx, "pads"), tmxLayer(tmx, "powerups")},
        {"m.tmj", tsjTiles(dir.read("m-tiles.tsj")), tmjLayer(tmj, "pads"), tmjLayer(tmj, "powerups")},
    };
    for (const Form& form : forms) {
        ASSERT_EQ(form.pads.size(), rows.size() * 7) << form.map;
        ASSERT_EQ(form.powerups.size(), rows.size() * 7) << form.map;
        for (std::size_t i = 0; i < form.pads.size(); ++i) {
            // The file's lines and the map's rows both go from the board's
            // top down.
            const Cell& cell = rows[i / 7][i % 7];
            const std::string where = std::string(form.map) + " cell " + std::to_string(i);
            if (cell.value == 0 && cell.painted == 0) {
                EXPECT_EQ(form.pads[i], 0u) << where;
            } else {
                ASSERT_GT(form.pads[i], 0u) << where;
                const Properties& pad = form.tiles.at(static_cast<int>(form.pads[i]) - 1);
                EXPECT_EQ(pad.at("value").second, std::to_string(cell.value)) << where;
                EXPECT_EQ(pad.at("painted").second, cell.painted ? "true" : "false") << where;
            }
            if (cell.powerup == 0) {
                EXPECT_EQ(form.powerups[i], 0u) << where;
            } else {
                ASSERT_GT(form.powerups[i], 0u) << where;
                const Properties& powerup = form.tiles.at(static_cast<int>(form.powerups[i]) - 1);
                EXPECT_EQ(powerup.at("powerup").second, std::to_string(cell.powerup)) << where;
                EXPECT_EQ(powerup.at("name").second, editorsPowerupName(cell.powerup)) << where;
            }
        }
    }
}

}  // namespace
