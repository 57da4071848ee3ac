// Tiled's JSON files through nlohmann-json. A tile layer's "data" array is
// taken out while it is parsed and kept as packed tile numbers (four bytes
// a tile) in a binary value, which JSON text itself can't hold: a long map
// costs its tile numbers, not a JSON value of 16 bytes and more per tile,
// and its numbers are read by the parser's events without a value made for
// each.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "quotool/tiled_formats.h"

namespace quotool::tiled {

namespace {

using json = nlohmann::json;

// The parser's events, handed on to nlohmann-json's own builder of the
// value, except for every array under the key "data": its tile numbers are
// packed into a binary value instead, four bytes a tile. One that holds
// anything else becomes an empty array, refused where it is read.
class MapEvents {
public:
    using Builder = nlohmann::detail::json_sax_dom_parser<json>;
    explicit MapEvents(json& value) : builder_(value, true) {}

    bool null() { return taken() || builder_.null(); }
    bool boolean(bool value) { return taken() || builder_.boolean(value); }
    bool number_integer(json::number_integer_t value) {
        if (!collecting_) return taken() || builder_.number_integer(value);
        if (value >= 0) return number_unsigned(static_cast<json::number_unsigned_t>(value));
        return taken();
    }
    bool number_unsigned(json::number_unsigned_t value) {
        if (!collecting_ || skipping_ > 0 || value > UINT32_MAX) return taken() || builder_.number_unsigned(value);
        const auto gid = static_cast<uint32_t>(value);
        const auto* b = reinterpret_cast<const uint8_t*>(&gid);
        bytes_.insert(bytes_.end(), b, b + sizeof gid);
        return true;
    }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return taken() || builder_.number_float(value, text);
    }
    bool string(json::string_t& value) {
        afterDataKey_ = false;
        return taken() || builder_.string(value);
    }
    bool binary(json::binary_t& value) { return taken() || builder_.binary(value); }
    bool key(json::string_t& name) {
        if (collecting_) return true;
        afterDataKey_ = name == "data";
        return builder_.key(name);
    }
    bool start_object(std::size_t size) {
        afterDataKey_ = false;
        if (collecting_) return nested();
        return builder_.start_object(size);
    }
    bool end_object() { return collecting_ ? unnested() : builder_.end_object(); }
    bool start_array(std::size_t size) {
        if (collecting_) return nested();
        if (afterDataKey_) {
            afterDataKey_ = false;
            collecting_ = true;
            mixed_ = false;
            bytes_.clear();
            return true;
        }
        return builder_.start_array(size);
    }
    bool end_array() {
        if (!collecting_) return builder_.end_array();
        if (skipping_ > 0) return unnested();
        collecting_ = false;
        if (mixed_) return builder_.start_array(0) && builder_.end_array();
        json::binary_t packed(std::move(bytes_));
        bytes_ = {};
        return builder_.binary(packed);
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& last, const Exception& error) {
        return builder_.parse_error(position, last, error);
    }

private:
    // A value in the data array that is no tile number (or inside one).
    bool taken() {
        afterDataKey_ = false;
        if (!collecting_) return false;
        mixed_ = true;
        return true;
    }
    bool nested() {
        mixed_ = true;
        ++skipping_;
        return true;
    }
    bool unnested() {
        --skipping_;
        return true;
    }

    Builder builder_;
    bool afterDataKey_ = false;
    bool collecting_ = false;
    bool mixed_ = false;
    int skipping_ = 0;
    std::vector<uint8_t> bytes_;
};

// Refusals raised while the parsed value is read; caught at the top.
struct Refusal {
    std::string reason;
};

const json* member(const json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

int64_t wholeNumber(const json& object, const char* name, int64_t otherwise) {
    const json* value = member(object, name);
    if (!value) return otherwise;
    if (!value->is_number_integer()) throw Refusal{std::string("\"") + name + "\" is no whole number"};
    return value->is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(value->get<uint64_t>(), INT64_MAX))
                                       : value->get<int64_t>();
}

std::string text(const json& object, const char* name) {
    const json* value = member(object, name);
    if (!value) return {};
    if (!value->is_string()) throw Refusal{std::string("\"") + name + "\" is no string"};
    return value->get<std::string>();
}

const json& array(const json& object, const char* name) {
    static const json empty = json::array();
    const json* value = member(object, name);
    if (!value) return empty;
    if (!value->is_array()) throw Refusal{std::string("\"") + name + "\" is no array"};
    return *value;
}

std::string propertyText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return value.dump();
}

void readTiles(const json& tilesetObject, Tileset& tileset) {
    tileset.name = text(tilesetObject, "name");
    for (const json& tile : array(tilesetObject, "tiles")) {
        const int64_t id = wholeNumber(tile, "id", -1);
        if (id < 0 || id > UINT32_MAX) throw Refusal{"a tile of tileset '" + tileset.name + "' has no id"};
        auto& properties = tileset.tiles[static_cast<uint32_t>(id)];
        for (const json& property : array(tile, "properties")) {
            const json* value = member(property, "value");
            const std::string type = text(property, "type");
            properties[text(property, "name")] =
                TileProperty{type.empty() ? "string" : type, value ? propertyText(*value) : std::string()};
        }
    }
}

void readTileset(const json& object, TiledMap& map, const TilesetLoader& load) {
    Tileset tileset;
    const int64_t firstGid = wholeNumber(object, "firstgid", 0);
    if (firstGid < 1 || firstGid > UINT32_MAX) throw Refusal{"a tileset without a firstgid from 1 up"};
    tileset.firstGid = static_cast<uint32_t>(firstGid);
    if (const json* source = member(object, "source")) {
        std::string error;
        if (!source->is_string()) throw Refusal{"a tileset's \"source\" is no string"};
        if (!load(source->get<std::string>(), tileset, error)) throw Refusal{error};
    } else {
        readTiles(object, tileset);
    }
    map.tilesets.push_back(std::move(tileset));
}

void readTileLayer(const json& object, TiledMap& map) {
    TileLayer layer;
    layer.name = text(object, "name");
    layer.width = wholeNumber(object, "width", 0);
    layer.height = wholeNumber(object, "height", 0);
    if (member(object, "chunks")) throw Refusal{"layer '" + layer.name + "' is stored in chunks, as in an infinite map"};
    const json* data = member(object, "data");
    if (data && data->is_binary()) {
        const auto& bytes = data->get_binary();
        layer.gids.resize(bytes.size() / sizeof(uint32_t));
        std::memcpy(layer.gids.data(), bytes.data(), layer.gids.size() * sizeof(uint32_t));
    } else if (data && data->is_string()) {
        std::string error;
        const std::size_t count = static_cast<std::size_t>(std::max<int64_t>(0, layer.width)) *
                                  static_cast<std::size_t>(std::clamp<int64_t>(layer.height, 0, INT32_MAX));
        if (!decodeLayerData(text(object, "encoding"), text(object, "compression"), data->get<std::string>(), count,
                             layer.gids, error))
            throw Refusal{"layer '" + layer.name + "': " + error};
    } else if (data) {
        throw Refusal{"layer '" + layer.name + "': tile data holds something that is no tile number"};
    }
    map.tileLayers.push_back(std::move(layer));
}

void readLayers(const json& parent, TiledMap& map) {
    for (const json& layer : array(parent, "layers")) {
        const std::string type = text(layer, "type");
        if (type == "tilelayer") {
            readTileLayer(layer, map);
        } else if (type == "group") {
            readLayers(layer, map);
        } else {
            std::string line = (type == "objectgroup" ? std::string("object layer")
                                : type == "imagelayer" ? std::string("image layer")
                                                       : "layer of type '" + type + "'") +
                               " '" + text(layer, "name") + "'";
            if (type == "objectgroup") {
                const std::size_t objects = array(layer, "objects").size();
                line += " (" + std::to_string(objects) + (objects == 1 ? " object)" : " objects)");
            }
            map.ignored.push_back(line);
        }
    }
}

// Parses the text; on a syntax error, says where.
bool parse(const std::string& bytes, json& value, std::string& error, bool takeData) {
    try {
        if (takeData) {
            MapEvents events(value);
            return json::sax_parse(bytes, &events);
        }
        value = json::parse(bytes);
        return true;
    } catch (const json::exception& e) {
        error = std::string("not well-formed JSON: ") + e.what();
        return false;
    }
}

}  // namespace

bool parseTmj(const std::string& bytes, TiledMap& map, const TilesetLoader& load, std::string& error) {
    json root;
    if (!parse(bytes, root, error, true)) return false;
    try {
        if (!root.is_object() || (member(root, "type") && text(root, "type") != "map"))
            throw Refusal{"not a Tiled map: no object of \"type\": \"map\""};
        map.width = wholeNumber(root, "width", 0);
        map.height = wholeNumber(root, "height", 0);
        const json* infinite = member(root, "infinite");
        map.infinite = infinite && infinite->is_boolean() && infinite->get<bool>();
        for (const json& tileset : array(root, "tilesets")) readTileset(tileset, map, load);
        readLayers(root, map);
        return true;
    } catch (const Refusal& refusal) {
        error = refusal.reason;
    } catch (const json::exception& e) {
        error = std::string("not a Tiled map: ") + e.what();
    }
    return false;
}

bool parseTsj(const std::string& bytes, Tileset& tileset, std::string& error) {
    json root;
    if (!parse(bytes, root, error, false)) return false;
    try {
        if (!root.is_object()) throw Refusal{"not a Tiled tileset: no JSON object"};
        readTiles(root, tileset);
        return true;
    } catch (const Refusal& refusal) {
        error = refusal.reason;
    } catch (const json::exception& e) {
        error = std::string("not a Tiled tileset: ") + e.what();
    }
    return false;
}

}  // namespace quotool::tiled
