// Tiled's JSON files through nlohmann-json. A tile layer's "data" array is
// taken out while it is parsed into a list of tile numbers of its own, which
// the layer then takes over; the value keeps an empty binary value in its
// place (JSON text itself can't hold one) whose subtype says which list: a
// long map costs its tile numbers once, not a JSON value of 16 bytes and
// more per tile, and its numbers are read by the parser's events without a
// value made for each.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>

#include "quotool/tiled_formats.h"

namespace quotool::tiled {

namespace {

using json = nlohmann::json;

// Tile number lists taken out of the data arrays, by the subtype of the
// binary value left in their place.
using TakenData = std::vector<std::vector<uint32_t>>;

// The parser's events, handed on to nlohmann-json's own builder of the
// value, except for every array under the key "data": its tile numbers go
// to a list in `taken` instead, and the value holds an empty binary value
// that names it. One that holds anything else becomes an empty array,
// refused where it is read.
class MapEvents {
public:
    using Builder = nlohmann::detail::json_sax_dom_parser<json>;
    MapEvents(json& value, TakenData& taken) : builder_(value, true), taken_(taken) {}

    bool null() { return taken() || builder_.null(); }
    bool boolean(bool value) { return taken() || builder_.boolean(value); }
    bool number_integer(json::number_integer_t value) {
        if (!collecting_) return taken() || builder_.number_integer(value);
        if (value >= 0) return number_unsigned(static_cast<json::number_unsigned_t>(value));
        return taken();
    }
    bool number_unsigned(json::number_unsigned_t value) {
        if (!collecting_ || skipping_ > 0 || value > UINT32_MAX) return taken() || builder_.number_unsigned(value);
        gids_.push_back(static_cast<uint32_t>(value));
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
            gids_.clear();
            return true;
        }
        return builder_.start_array(size);
    }
    bool end_array() {
        if (!collecting_) return builder_.end_array();
        if (skipping_ > 0) return unnested();
        collecting_ = false;
        if (mixed_) return builder_.start_array(0) && builder_.end_array();
        json::binary_t marker;
        marker.set_subtype(taken_.size());
        taken_.push_back(std::move(gids_));
        gids_ = {};
        return builder_.binary(marker);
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
    TakenData& taken_;
    std::vector<uint32_t> gids_;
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

void readTileLayer(const json& object, TiledMap& map, TakenData& taken) {
    TileLayer layer;
    layer.name = text(object, "name");
    layer.width = wholeNumber(object, "width", 0);
    layer.height = wholeNumber(object, "height", 0);
    if (member(object, "chunks")) throw Refusal{"layer '" + layer.name + "' is stored in chunks, as in an infinite map"};
    const json* data = member(object, "data");
    if (data && data->is_binary()) {
        layer.gids = std::move(taken.at(data->get_binary().subtype()));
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

void readLayers(const json& parent, TiledMap& map, TakenData& taken) {
    for (const json& layer : array(parent, "layers")) {
        const std::string type = text(layer, "type");
        if (type == "tilelayer") {
            readTileLayer(layer, map, taken);
        } else if (type == "group") {
            readLayers(layer, map, taken);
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

// Parses the text; on a syntax error, says where. Data arrays go to
// `taken` when it is given.
bool parse(const std::string& bytes, json& value, std::string& error, TakenData* taken) {
    try {
        if (taken) {
            MapEvents events(value, *taken);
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
    TakenData taken;
    if (!parse(bytes, root, error, &taken)) return false;
    try {
        if (!root.is_object() || (member(root, "type") && text(root, "type") != "map"))
            throw Refusal{"not a Tiled map: no object of \"type\": \"map\""};
        map.width = wholeNumber(root, "width", 0);
        map.height = wholeNumber(root, "height", 0);
        const json* infinite = member(root, "infinite");
        map.infinite = infinite && infinite->is_boolean() && infinite->get<bool>();
        for (const json& tileset : array(root, "tilesets")) readTileset(tileset, map, load);
        readLayers(root, map, taken);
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
    if (!parse(bytes, root, error, nullptr)) return false;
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
