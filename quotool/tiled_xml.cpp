// Tiled's XML files through pugixml, parsed in place in the file's text, so
// that a long map costs its text once and its tile numbers.
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <new>
#include <cstring>
#include <vector>

#include "pc/large_pages.h"
#include "quotool/tile_data.h"
#include "quotool/tiled_formats.h"

namespace quotool::tiled {

namespace {

const pugi::xml_parse_result parsed(pugi::xml_document& document, std::string& text) {
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
    return result;
}

// A whole number attribute; false when it is there but no number.
bool number(const pugi::xml_node& node, const char* name, int64_t& value, std::string& error) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return true;
    const std::string_view text = attribute.value();
    const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result == std::errc() && end == text.data() + text.size()) return true;
    error = std::string("the ") + node.name() + " attribute " + name + "=\"" + std::string(text) + "\" is no whole number";
    return false;
}

std::string layerKind(std::string_view element) {
    if (element == "objectgroup") return "object layer";
    if (element == "imagelayer") return "image layer";
    return std::string(element);
}

bool readTiles(const pugi::xml_node& tilesetNode, Tileset& tileset, std::string& error) {
    tileset.name = tilesetNode.attribute("name").value();
    for (const pugi::xml_node& tile : tilesetNode.children("tile")) {
        int64_t id = -1;
        if (!number(tile, "id", id, error)) return false;
        if (id < 0 || id > UINT32_MAX) {
            error = "a tile of tileset '" + tileset.name + "' has no id";
            return false;
        }
        auto& properties = tileset.tiles[static_cast<uint32_t>(id)];
        for (const pugi::xml_node& property : tile.child("properties").children("property")) {
            // A long string value may stand as the element's text instead.
            const pugi::xml_attribute value = property.attribute("value");
            properties[property.attribute("name").value()] =
                TileProperty{property.attribute("type").as_string("string"),
                             value ? value.value() : property.text().get()};
        }
    }
    return true;
}

bool readTileset(const pugi::xml_node& node, TiledMap& map, const TilesetLoader& load, std::string& error) {
    Tileset tileset;
    int64_t firstGid = 0;
    if (!number(node, "firstgid", firstGid, error)) return false;
    if (firstGid < 1 || firstGid > UINT32_MAX) {
        error = "a tileset without a firstgid from 1 up";
        return false;
    }
    tileset.firstGid = static_cast<uint32_t>(firstGid);
    if (const pugi::xml_attribute source = node.attribute("source")) {
        if (!load(source.value(), tileset, error)) return false;
    } else if (!readTiles(node, tileset, error)) {
        return false;
    }
    map.tilesets.push_back(std::move(tileset));
    return true;
}

// The old form: one <tile gid="..."/> element a tile, <tile/> for none.
bool readTileElements(const pugi::xml_node& data, std::vector<uint32_t>& gids, std::string& error) {
    for (const pugi::xml_node& tile : data.children("tile")) {
        const pugi::xml_attribute gid = tile.attribute("gid");
        uint32_t number = 0;
        if (gid && !isTileNumber(gid.value(), number)) {
            error = "tile data holds something that is no tile number";
            return false;
        }
        gids.push_back(number);
    }
    return true;
}

bool readLayer(const pugi::xml_node& node, TiledMap& map, std::string& error) {
    TileLayer layer;
    layer.name = node.attribute("name").value();
    if (!number(node, "width", layer.width, error) || !number(node, "height", layer.height, error)) return false;
    const pugi::xml_node data = node.child("data");
    if (data.child("chunk")) {
        error = "layer '" + layer.name + "' is stored in chunks, as in an infinite map";
        return false;
    }
    const std::string_view encoding = data.attribute("encoding").value();
    if (encoding.empty()) {
        // Each tile is an element of its own, so the list can't be longer
        // than what the text holds.
        if (!readTileElements(data, layer.gids, error)) {
            error = "layer '" + layer.name + "': " + error;
            return false;
        }
    } else {
        std::size_t count = 0;
        if (layerTileCount(layer.width, layer.height, count)) {
            layer.gids.reserve(std::min<std::size_t>(count, data.text().get() ? std::strlen(data.text().get()) / 2 + 1 : 0));
            pc::preferLargePages(layer.gids);
        }
        if (!decodeLayerData(encoding, data.attribute("compression").value(), data.text().get(), layer.width,
                             layer.height, layer.gids, error)) {
            error = "layer '" + layer.name + "': " + error;
            return false;
        }
    }
    map.tileLayers.push_back(std::move(layer));
    return true;
}

// The layers in the order written, those in groups counting as the map's
// own; groups are opened one level at a time, never by calling this again,
// so that the depth of the file is no depth of the program's stack.
bool readLayers(const pugi::xml_node& root, TiledMap& map, std::string& error) {
    // The next node to read at each level of groups open.
    std::vector<pugi::xml_node> open{root.first_child()};
    while (!open.empty()) {
        const pugi::xml_node node = open.back();
        if (!node) {
            open.pop_back();
            continue;
        }
        open.back() = node.next_sibling();
        const std::string_view element = node.name();
        if (element == "layer") {
            if (!readLayer(node, map, error)) return false;
        } else if (element == "group") {
            // The map's own children are at the second level of the file.
            if (open.size() + 2 > static_cast<std::size_t>(kMostNesting)) {
                error = tooDeep();
                return false;
            }
            open.push_back(node.first_child());
        } else if (element == "objectgroup" || element == "imagelayer") {
            std::string line = layerKind(element) + " '" + node.attribute("name").value() + "'";
            if (element == "objectgroup") {
                const auto objects = std::distance(node.children("object").begin(), node.children("object").end());
                line += " (" + std::to_string(objects) + (objects == 1 ? " object)" : " objects)");
            }
            map.ignored.push_back(line);
        }
    }
    return true;
}

// The line is counted in the text as parsing left it, which keeps its line
// ends up to where it stopped.
std::string parseFailure(const pugi::xml_parse_result& result, const std::string& text) {
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, result.offset));
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
    return std::string("not well-formed XML at line ") + std::to_string(line) + ": " + result.description();
}

}  // namespace

bool parseTmx(std::string& text, TiledMap& map, const TilesetLoader& load, std::string& error) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = parsed(document, text);
    if (!result) {
        error = parseFailure(result, text);
        return false;
    }
    const pugi::xml_node root = document.child("map");
    if (!root) {
        error = "not a Tiled map: no <map> element";
        return false;
    }
    if (!number(root, "width", map.width, error) || !number(root, "height", map.height, error)) return false;
    const pugi::xml_attribute infinite = root.attribute("infinite");
    switch (infinite ? infiniteOf(infinite.value()) : Infinite::kNo) {
        case Infinite::kNo:
            break;
        case Infinite::kYes:
            map.infinite = true;
            break;
        case Infinite::kNeither:
            error = std::string("the map attribute infinite=\"") + infinite.value() + "\" is neither 0 nor 1";
            return false;
    }
    for (const pugi::xml_node& node : root.children("tileset"))
        if (!readTileset(node, map, load, error)) return false;
    return readLayers(root, map, error);
}

bool parseTsx(std::string& text, Tileset& tileset, std::string& error) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = parsed(document, text);
    if (!result) {
        error = parseFailure(result, text);
        return false;
    }
    const pugi::xml_node root = document.child("tileset");
    if (!root) {
        error = "not a Tiled tileset: no <tileset> element";
        return false;
    }
    return readTiles(root, tileset, error);
}

}  // namespace quotool::tiled
