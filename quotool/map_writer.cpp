/*
 * Writes a board as Tiled files: an indexed PNG tileset picture, the tileset document (.tsx
 * through pugixml or .tsj through nlohmann ordered_json) and the map. The map is first built as a
 * skeleton whose two layers hold a mark instead of tile numbers. writeAround then finds the marks
 * in the serialized text and streams out the text before, between and after them, with each
 * layer's numbers written in their place by TileText. TileText formats numbers through a 256-entry
 * digit table into a 64 KiB buffer and drains it to the OutputFile whenever the next row might not
 * fit. writeText and writeAround open their output through outputIn and return the result of
 * commit.
 */
#include "quotool/map_writer.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "quotool/board_picture.h"
#include "quotool/output_file.h"
#include "quotool/png_writer.h"

namespace quotool {

namespace {

using json = nlohmann::ordered_json;

// The format version of Tiled's files these are written as.
constexpr const char* kFormatVersion = "1.8";
constexpr const char* kTilesetName = "quobble";
// Where each layer's tile numbers go in the text the libraries write.
constexpr const char* kPadsMark = "@quotool-pads@";
// writeAround expects the pads mark before the powerups mark. Both skeletons keep that order by
// adding the pads layer first.
constexpr const char* kPowerupsMark = "@quotool-powerups@";

std::string stem(const std::string& mapPath) {
    const std::filesystem::path path(mapPath);
    // "maps/level1.tmx" gives "maps/level1". The folder part is kept so the tileset files land
    // beside the map.
    return (path.parent_path() / path.stem()).string();
}

// A layer's tile numbers, a board row to a line: "1,2,0,..." after CSV's
// custom (a comma ending every line but the last) or as a JSON array.
class TileText {
public:
    TileText(OutputFile& out, MapForm form) : out_(out), form_(form) {}

    void write(const std::vector<uint8_t>& tiles) {
        const bool asJson = form_ == MapForm::kJson;
        if (asJson) put("[");
        // Both forms start with a line break, so each row of numbers stands on a line of its own.
        put("\n");
        // Held here: the buffer's chars could otherwise be the list's own.
        const uint8_t* const numbers = tiles.data();
        const std::size_t count = tiles.size();
        for (std::size_t first = 0; first < count; first += kRowTiles) {
            // Checked once per row rather than per number: with kLongestRow bytes free a whole row
            // fits, so the inner loop needs no bounds check.
            if (used_ + kLongestRow > kChunk) drain();
            // last is the row's final index. A short tail row is handled: 10 numbers give a second
            // row of indices 7 to 9.
            const std::size_t last = std::min(first + kRowTiles, count) - 1;
            char* at = buffer_ + used_;
            for (std::size_t i = first; i <= last; ++i) {
                at = putNumber(at, numbers[i]);
                // No comma follows the very last number. Within a row, JSON adds a space after
                // every comma but the row's last one.
                if (i == count - 1) break;
                *at++ = ',';
                if (asJson && i != last) *at++ = ' ';
            }
            *at++ = '\n';
            // used_ is taken from the pointer because rows differ in length: "1,2,0,0,0,0,0" takes
            // 13 bytes of the 36 reserved.
            used_ = static_cast<std::size_t>(at - buffer_);
        }
        if (asJson) put("]");
    }
    // The buffered numbers are drained first so that the text keeps its place after them.
    void put(std::string_view text) {
        drain();
        out_.write(text.data(), text.size());
    }
    void drain() {
        out_.write(buffer_, used_);
        used_ = 0;
    }

private:
    // Each tile number's digits, written three bytes at a time.
    struct Digits {
        std::array<char, 3> text;
        uint8_t size;
    };
    // Built at compile time: 7 gives "7" with size 1, 42 gives "42" with size 2, and 200 gives
    // "200" with size 3. Unused bytes stay zero.
    static constexpr std::array<Digits, 256> kDigits = [] {
        std::array<Digits, 256> all{};
        for (unsigned n = 0; n < all.size(); ++n) {
            Digits& digits = all[n];
            if (n >= 100) digits.text[digits.size++] = static_cast<char>('0' + n / 100);
            if (n >= 10) digits.text[digits.size++] = static_cast<char>('0' + n / 10 % 10);
            digits.text[digits.size++] = static_cast<char>('0' + n % 10);
        }
        return all;
    }();
    static char* putNumber(char* at, uint8_t number) {
        const Digits& digits = kDigits[number];
        // The fixed three-byte copy saves a branch on the number's length; the pointer still moves
        // on by size alone.
        std::memcpy(at, digits.text.data(), digits.text.size());
        return at + digits.size;
    }

    // With kLongestRow at 7 * 5 + 1 = 36 bytes, a full buffer holds well over a thousand rows
    // before a drain.
    static constexpr std::size_t kChunk = 1 << 16;
    static constexpr std::size_t kRowTiles = 7;
    // "255, " each and a line end; a shorter number's unused digit bytes are
    // written over by what follows, so a row stays within this too.
    static constexpr std::size_t kLongestRow = kRowTiles * 5 + 1;
    OutputFile& out_;
    MapForm form_;
    // The buffer lives inside the object, so a TileText is about 64 KiB, built on the stack in
    // writeAround.
    char buffer_[kChunk];
    std::size_t used_ = 0;
};

// The text around the marks, each mark (with the quotes JSON puts around
// it) replaced by the layer's tile numbers.
bool writeAround(const std::string& path, const std::string& text, MapForm form, const MapTiles& tiles,
                 OutputSet* set) {
    // In JSON the mark is a string value, so the quotes around it are matched and replaced too.
    // "data": "@quotool-pads@" then becomes "data": [ ... ].
    const std::string quote = form == MapForm::kJson ? "\"" : "";
    const std::string pads = quote + kPadsMark + quote;
    const std::string powerups = quote + kPowerupsMark + quote;
    const std::size_t padsAt = text.find(pads);
    const std::size_t powerupsAt = text.find(powerups);
    OutputFile single;
    // The output is one of the set's files when a set is given, otherwise the local single; either
    // way it is committed below.
    OutputFile& out = outputIn(set, single);
    if (!out.open(path)) return false;
    TileText tileText(out, form);
    // Text up to the pads mark, the pad numbers, the text between the marks, the powerup numbers,
    // then the rest: the marks themselves are never written.
    tileText.put(std::string_view(text).substr(0, padsAt));
    tileText.write(tiles.pads);
    tileText.put(std::string_view(text).substr(padsAt + pads.size(), powerupsAt - padsAt - pads.size()));
    tileText.write(tiles.powerups);
    tileText.put(std::string_view(text).substr(powerupsAt + powerups.size()));
    tileText.drain();
    return out.commit();
}

bool writeText(const std::string& path, const std::string& text, OutputSet* set) {
    OutputFile single;
    OutputFile& out = outputIn(set, single);
    if (!out.open(path)) return false;
    out.write(text.data(), text.size());
    return out.commit();
}

std::string xmlText(const pugi::xml_document& document) {
    std::ostringstream text;
    // Indented by one space. The declaration node added by startDocument becomes the first line.
    document.save(text, " ", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

void addXmlProperty(pugi::xml_node properties, const char* name, const char* type, const std::string& value) {
    pugi::xml_node property = properties.append_child("property");
    property.append_attribute("name") = name;
    // A null type writes no type attribute.
    if (type) property.append_attribute("type") = type;
    property.append_attribute("value") = value.c_str();
}

// A tile's properties, each as name, Tiled's type (nullptr for string) and
// value as text.
struct Property {
    const char* name;
    const char* type;
    std::string value;
};

std::vector<Property> propertiesOf(const TileKind& kind) {
    // A powerup tile carries its number and a name, a pad tile its value and painted state: the
    // same property names map_board reads back.
    if (kind.isPowerup())
        return {{kPowerupProperty, "int", std::to_string(kind.powerup)}, {kNameProperty, nullptr, powerupName(kind.powerup)}};
    return {{kValueProperty, "int", std::to_string(kind.value)}, {kPaintedProperty, "bool", kind.painted ? "true" : "false"}};
}

// The document's XML declaration and its root element, of Tiled's format
// version, as Tiled begins its files.
pugi::xml_node startDocument(pugi::xml_document& document, const char* root) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node element = document.append_child(root);
    element.append_attribute("version") = kFormatVersion;
    return element;
}

std::string tsxText(const std::string& pictureName, const TilesetPicture& picture) {
    pugi::xml_document document;
    pugi::xml_node tileset = startDocument(document, "tileset");
    tileset.append_attribute("name") = kTilesetName;
    tileset.append_attribute("tilewidth") = picture.tileSize;
    tileset.append_attribute("tileheight") = picture.tileSize;
    tileset.append_attribute("tilecount") = kTileCount;
    tileset.append_attribute("columns") = kTileColumns;
    pugi::xml_node image = tileset.append_child("image");
    image.append_attribute("source") = pictureName.c_str();
    image.append_attribute("width") = picture.width;
    image.append_attribute("height") = picture.height;
    for (int id = 0; id < kTileCount; ++id) {
        pugi::xml_node tile = tileset.append_child("tile");
        tile.append_attribute("id") = id;
        pugi::xml_node properties = tile.append_child("properties");
        // Tile ids run from 0 to kTileCount - 1, each with the properties of exportedTiles()[id].
        // Since firstgid is 1, a map's tile numbers are these ids + 1.
        for (const Property& p : propertiesOf(exportedTiles()[id])) addXmlProperty(properties, p.name, p.type, p.value);
    }
    return xmlText(document);
}

json jsonValue(const Property& property) {
    // Values stored as text are turned back into JSON types: "bool" into a boolean, "int" through
    // stoi into a number; with no type the value stays a string.
    if (!property.type) return property.value;
    if (std::string_view(property.type) == "bool") return property.value == "true";
    return std::stoi(property.value);
}

std::string tsjText(const std::string& pictureName, const TilesetPicture& picture) {
    json tiles = json::array();
    for (int id = 0; id < kTileCount; ++id) {
        json properties = json::array();
        for (const Property& p : propertiesOf(exportedTiles()[id]))
            properties.push_back({{"name", p.name}, {"type", p.type ? p.type : "string"}, {"value", jsonValue(p)}});
        tiles.push_back({{"id", id}, {"properties", properties}});
    }
    const json tileset = {{"type", "tileset"},
                          {"version", kFormatVersion},
                          {"name", kTilesetName},
                          {"tilewidth", picture.tileSize},
                          {"tileheight", picture.tileSize},
                          {"tilecount", kTileCount},
                          {"columns", kTileColumns},
                          {"margin", 0},
                          {"spacing", 0},
                          {"image", pictureName},
                          {"imagewidth", picture.width},
                          {"imageheight", picture.height},
                          {"tiles", tiles}};
    // Indented by one space like the XML. ordered_json keeps the keys in the order they were
    // written.
    return tileset.dump(1) + "\n";
}

std::string tmxSkeleton(const std::string& tilesetName, int64_t rows, const BoardPictureLayout& layout) {
    pugi::xml_document document;
    pugi::xml_node map = startDocument(document, "map");
    map.append_attribute("orientation") = "orthogonal";
    map.append_attribute("renderorder") = "right-down";
    map.append_attribute("width") = 7;
    // rows is int64_t, so it is written through long long to keep its full range.
    map.append_attribute("height") = static_cast<long long>(rows);
    map.append_attribute("tilewidth") = layout.columnPitch;
    map.append_attribute("tileheight") = layout.rowPitch;
    map.append_attribute("infinite") = 0;
    map.append_attribute("backgroundcolor") = "#000000";
    // The two layers take ids 1 and 2, so the next free layer id is 3. There are no objects, so
    // nextobjectid stays at 1.
    map.append_attribute("nextlayerid") = 3;
    map.append_attribute("nextobjectid") = 1;
    pugi::xml_node tileset = map.append_child("tileset");
    // firstgid 1 makes each tile number the tileset id + 1, leaving 0 for no tile.
    tileset.append_attribute("firstgid") = 1;
    tileset.append_attribute("source") = tilesetName.c_str();
    int id = 1;
    for (const auto& [name, mark] : {std::pair{kPadsLayer, kPadsMark}, std::pair{kPowerupsLayer, kPowerupsMark}}) {
        pugi::xml_node layer = map.append_child("layer");
        layer.append_attribute("id") = id++;
        layer.append_attribute("name") = name;
        layer.append_attribute("width") = 7;
        layer.append_attribute("height") = static_cast<long long>(rows);
        pugi::xml_node data = layer.append_child("data");
        data.append_attribute("encoding") = "csv";
        // The layer's data holds only the mark until writeAround swaps it for CSV rows after
        // serialization.
        data.append_child(pugi::node_pcdata).set_value(mark);
    }
    return xmlText(document);
}

std::string tmjSkeleton(const std::string& tilesetName, int64_t rows, const BoardPictureLayout& layout) {
    json layers = json::array();
    int id = 1;
    for (const auto& [name, mark] : {std::pair{kPadsLayer, kPadsMark}, std::pair{kPowerupsLayer, kPowerupsMark}}) {
        // The data field holds the mark as a string until writeAround replaces it, quotes
        // included, with the number array.
        layers.push_back({{"type", "tilelayer"},
                          {"id", id++},
                          {"name", name},
                          {"x", 0},
                          {"y", 0},
                          {"width", 7},
                          {"height", rows},
                          {"opacity", 1},
                          {"visible", true},
                          {"data", mark}});
    }
    const json map = {{"type", "map"},
                      {"version", kFormatVersion},
                      {"orientation", "orthogonal"},
                      {"renderorder", "right-down"},
                      {"width", 7},
                      {"height", rows},
                      {"tilewidth", layout.columnPitch},
                      {"tileheight", layout.rowPitch},
                      {"infinite", false},
                      {"backgroundcolor", "#000000"},
                      {"nextlayerid", 3},
                      {"nextobjectid", 1},
                      {"tilesets", json::array({{{"firstgid", 1}, {"source", tilesetName}}})},
                      {"layers", layers}};
    return map.dump(1) + "\n";
}

}  // namespace

std::string tilesetPathFor(const std::string& mapPath, MapForm form) {
    // The form alone picks the extension: "maps/a.tmj" with kJson gives "maps/a-tiles.tsj", and
    // with kXml "maps/a-tiles.tsx".
    return stem(mapPath) + (form == MapForm::kJson ? "-tiles.tsj" : "-tiles.tsx");
}

std::string tilesetPicturePathFor(const std::string& mapPath) { return stem(mapPath) + "-tiles.png"; }

bool writeTilesetPicture(const std::string& path, const TilesetPicture& picture, OutputSet* set) {
    IndexedPngWriter png;
    if (!png.begin(path, static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height), true, set))
        return false;
    for (int y = 0; y < picture.height; ++y)
        if (!png.writeRow(&picture.indices[static_cast<std::size_t>(y) * picture.width])) break;
    return png.finish();
}

bool writeTileset(const std::string& path, MapForm form, const std::string& pictureName, const TilesetPicture& picture,
                  OutputSet* set) {
    return writeText(path, form == MapForm::kJson ? tsjText(pictureName, picture) : tsxText(pictureName, picture), set);
}

bool writeMap(const std::string& path, MapForm form, const std::string& tilesetName, const MapTiles& tiles,
              OutputSet* set) {
    const BoardPictureLayout layout = boardPictureLayout();
    // The skeleton is serialized whole in memory, its height taken from the pad count divided by
    // 7. Only the tile numbers, which grow with the board, are streamed.
    const std::string skeleton = form == MapForm::kJson ? tmjSkeleton(tilesetName, tiles.rows(), layout)
                                                        : tmxSkeleton(tilesetName, tiles.rows(), layout);
    return writeAround(path, skeleton, form, tiles, set);
}

}  // namespace quotool
