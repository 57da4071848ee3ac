// Tiled's JSON files through simdjson's on-demand parser: one pass over the
// text in the order it is written, each value read where it stands. A long
// map's tile numbers go straight from the text into the layer's list, with
// no value kept for each: the text of a map of a million rows is read in
// about the time the board's own file is checked. Every value a board has
// no use for is still read to its end, so a fault anywhere in the text is
// found; a fault in the text is told before any refusal of what it says, as
// a parser that reads everything first would.
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string_view>

#include "pc/large_pages.h"
#include "quotool/tiled_formats.h"

namespace quotool::tiled {

namespace {

namespace od = simdjson::ondemand;

// The text is no JSON: the parser's reason, told at the top.
struct Malformed {
    simdjson::error_code code;
};

template <class T>
T take(simdjson::simdjson_result<T>&& result) {
    T value;
    if (const auto code = std::move(result).get(value)) throw Malformed{code};
    return value;
}

// The text nests deeper than the readers walk.
struct TooDeep {};

// A layer as written; what it is becomes known only at its "type", which
// Tiled writes after its "data" and its group's "layers".
struct LayerRead {
    std::string type;
    std::string name;
    int64_t width = 0;
    int64_t height = 0;
    bool chunks = false;
    std::string encoding;
    std::string compression;
    enum class Data { kNone, kNumbers, kText, kOther } data = Data::kNone;
    std::vector<uint32_t> gids;
    std::string dataText;
    std::size_t objects = 0;
    std::vector<LayerRead> layers;
};

class Reader {
public:
    // `textSize`: the length of the text, which bounds the number of tiles
    // it can hold.
    explicit Reader(std::size_t textSize) : textSize_(textSize) {}

    // The first refusal of what the text says; told only once the whole
    // text is known to be JSON.
    const std::string& refusal() const { return refusal_; }

    void map(od::object root, TiledMap& map, const TilesetLoader& load) {
        std::vector<LayerRead> layers;
        members(root, [&](std::string_view key, od::value& value) {
            if (key == "type") {
                if (text(value, key) != "map") refuse("not a Tiled map: no object of \"type\": \"map\"");
            } else if (key == "width") {
                map.width = wholeNumber(value, key);
                expectTiles(map);
            } else if (key == "height") {
                map.height = wholeNumber(value, key);
                expectTiles(map);
            } else if (key == "infinite") {
                map.infinite = infinite(value);
            } else if (key == "tilesets") {
                forEach(value, key, [&](od::value tileset) { this->tileset(tileset, map, load); });
            } else if (key == "layers") {
                forEach(value, key, [&](od::value layer) { layers.push_back(this->layer(layer)); });
            } else {
                skip(value);
            }
        });
        for (LayerRead& layer : layers) add(layer, map);
    }

    void tiles(od::object object, Tileset& tileset) {
        members(object, [&](std::string_view key, od::value& value) {
            if (key == "name")
                tileset.name = text(value, key);
            else if (key == "tiles")
                forEach(value, key, [&](od::value tile) { this->tile(tile, tileset); });
            else
                skip(value);
        });
    }

    // Reads a value to its end, so that its text is checked too.
    template <class Value>
    void skip(Value& value) {
        switch (take(value.type())) {
        case od::json_type::array: {
            const Level level(depth_);
            for (auto element : take(value.get_array())) {
                od::value inner = take(std::move(element));
                skip(inner);
            }
            break;
        }
        case od::json_type::object:
            members(take(value.get_object()), [&](std::string_view, od::value& inner) { skip(inner); });
            break;
        case od::json_type::number:
            take(value.get_double());
            break;
        case od::json_type::string:
            take(value.get_string());
            break;
        case od::json_type::boolean:
            take(value.get_bool());
            break;
        case od::json_type::null:
            if (!take(value.is_null())) throw Malformed{simdjson::N_ATOM_ERROR};
            break;
        }
    }

private:
    // One more level of arrays and objects open while it lives. Only
    // arrays and objects nest, and every reader opens them through one, so
    // the program's stack stays as deep as the file may be.
    class Level {
    public:
        explicit Level(int& depth) : depth_(depth) {
            if (++depth_ > kMostNesting) throw TooDeep{};
        }
        ~Level() { --depth_; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        int& depth_;
    };

    template <class Each>
    void members(od::object object, Each each) {
        const Level level(depth_);
        for (auto field : object) {
            const std::string_view key = take(field.unescaped_key());
            od::value value = take(field.value());
            each(key, value);
        }
    }

    // The members of an object; any other value is read past.
    template <class Each>
    void forMembers(od::value& value, Each each) {
        if (take(value.type()) == od::json_type::object)
            members(take(value.get_object()), each);
        else
            skip(value);
    }

    void refuse(std::string reason) {
        if (refusal_.empty()) refusal_ = std::move(reason);
    }

    // The members of an array; any other value is refused (and read).
    template <class Each>
    void forEach(od::value& value, std::string_view key, Each each) {
        if (take(value.type()) != od::json_type::array) {
            refuse("\"" + std::string(key) + "\" is no array");
            skip(value);
            return;
        }
        const Level level(depth_);
        for (auto element : take(value.get_array())) each(take(std::move(element)));
    }

    std::string text(od::value& value, std::string_view key) {
        if (take(value.type()) == od::json_type::string) return std::string(take(value.get_string()));
        refuse("\"" + std::string(key) + "\" is no string");
        skip(value);
        return {};
    }

    // true, false, 1 or 0 (in a string too): Tiled writes the boolean, and
    // other tools the number; anything else is refused, never taken as a
    // finite map.
    bool infinite(od::value& value) {
        std::string_view said;
        switch (take(value.type())) {
        case od::json_type::boolean:
            return take(value.get_bool());
        case od::json_type::string:
            said = take(value.get_string());
            break;
        case od::json_type::number:
            said = value.raw_json_token();
            said = said.substr(0, said.find_last_not_of(" \t\r\n") + 1);
            skip(value);
            break;
        default:
            skip(value);
            break;
        }
        switch (infiniteOf(said)) {
        case Infinite::kYes:
            return true;
        case Infinite::kNo:
            return false;
        case Infinite::kNeither:
            break;
        }
        refuse("\"infinite\" is neither true nor false");
        return false;
    }

    // A whole number; one above the largest signed one is held as that.
    int64_t wholeNumber(od::value& value, std::string_view key) {
        if (take(value.type()) == od::json_type::number) {
            int64_t signedNumber = 0;
            uint64_t unsignedNumber = 0;
            switch (take(value.get_number_type())) {
            case od::number_type::signed_integer:
                if (!value.get_int64().get(signedNumber)) return signedNumber;
                return outOfRange(value, key);
            case od::number_type::unsigned_integer:
                if (!value.get_uint64().get(unsignedNumber))
                    return static_cast<int64_t>(std::min<uint64_t>(unsignedNumber, std::numeric_limits<int64_t>::max()));
                return outOfRange(value, key);
            default:
                break;
            }
        }
        refuse("\"" + std::string(key) + "\" is no whole number");
        skip(value);
        return 0;
    }

    // A whole number written with more digits than 64 bits hold.
    int64_t outOfRange(od::value& value, std::string_view key) {
        std::string_view token = value.raw_json_token();
        token = token.substr(0, token.find_last_not_of(" \t\r\n") + 1);
        refuse("\"" + std::string(key) + "\" is " + std::string(token) + ", beyond any board");
        skip(value);
        return 0;
    }

    void tileset(od::value& value, TiledMap& map, const TilesetLoader& load) {
        Tileset tileset;
        int64_t firstGid = 0;
        bool hasSource = false;
        std::string source;
        bool sourceIsText = true;
        forMembers(value, [&](std::string_view key, od::value& member) {
            if (key == "firstgid") {
                firstGid = wholeNumber(member, key);
            } else if (key == "source") {
                hasSource = true;
                sourceIsText = take(member.type()) == od::json_type::string;
                if (sourceIsText)
                    source = take(member.get_string());
                else
                    skip(member);
            } else if (key == "name") {
                tileset.name = text(member, key);
            } else if (key == "tiles") {
                forEach(member, key, [&](od::value tile) { this->tile(tile, tileset); });
            } else {
                skip(member);
            }
        });
        if (firstGid < 1 || firstGid > UINT32_MAX) return refuse("a tileset without a firstgid from 1 up");
        if (hasSource && !sourceIsText) return refuse("a tileset's \"source\" is no string");
        // An external tileset is what its file says, whatever the map holds
        // beside the reference.
        if (hasSource) tileset = Tileset{};
        tileset.firstGid = static_cast<uint32_t>(firstGid);
        std::string error;
        if (hasSource && refusal_.empty() && !load(source, tileset, error)) return refuse(error);
        map.tilesets.push_back(std::move(tileset));
    }

    void tile(od::value& value, Tileset& tileset) {
        int64_t id = -1;
        std::map<std::string, TileProperty> properties;
        forMembers(value, [&](std::string_view key, od::value& member) {
            if (key == "id")
                id = wholeNumber(member, key);
            else if (key == "properties")
                forEach(member, key, [&](od::value property) { this->property(property, properties); });
            else
                skip(member);
        });
        if (id < 0 || id > UINT32_MAX) return refuse("a tile of tileset '" + tileset.name + "' has no id");
        auto& held = tileset.tiles[static_cast<uint32_t>(id)];
        for (auto& [name, property] : properties) held[name] = std::move(property);
    }

    void property(od::value& value, std::map<std::string, TileProperty>& properties) {
        std::string name, type, held;
        forMembers(value, [&](std::string_view key, od::value& member) {
            if (key == "name")
                name = text(member, key);
            else if (key == "type")
                type = text(member, key);
            else if (key == "value")
                held = propertyText(member);
            else
                skip(member);
        });
        properties[name] = TileProperty{type.empty() ? "string" : type, held};
    }

    // A property's value as text: a string as it is, true or false, a
    // number as written; anything else as nothing a board reads.
    std::string propertyText(od::value& value) {
        switch (take(value.type())) {
        case od::json_type::string:
            return std::string(take(value.get_string()));
        case od::json_type::boolean:
            return take(value.get_bool()) ? "true" : "false";
        case od::json_type::number: {
            const std::string_view token = value.raw_json_token();
            take(value.get_double());
            return std::string(token.substr(0, token.find_last_not_of(" \t\r\n") + 1));
        }
        default:
            skip(value);
            return {};
        }
    }

    LayerRead layer(od::value& value) {
        LayerRead layer;
        forMembers(value, [&](std::string_view key, od::value& member) {
            if (key == "type") {
                layer.type = text(member, key);
            } else if (key == "name") {
                layer.name = text(member, key);
            } else if (key == "width") {
                layer.width = wholeNumber(member, key);
            } else if (key == "height") {
                layer.height = wholeNumber(member, key);
            } else if (key == "chunks") {
                layer.chunks = true;
                skip(member);
            } else if (key == "encoding") {
                layer.encoding = text(member, key);
            } else if (key == "compression") {
                layer.compression = text(member, key);
            } else if (key == "data") {
                data(member, layer);
            } else if (key == "layers") {
                forEach(member, key, [&](od::value inner) { layer.layers.push_back(this->layer(inner)); });
            } else if (key == "objects") {
                forEach(member, key, [&](od::value object) {
                    ++layer.objects;
                    skip(object);
                });
            } else {
                skip(member);
            }
        });
        return layer;
    }

    // Tile numbers straight into the layer's list; a list that holds
    // anything else is refused once the layer is known to be a tile layer.
    void data(od::value& value, LayerRead& layer) {
        layer.gids.clear();
        switch (take(value.type())) {
        case od::json_type::array: {
            const Level level(depth_);
            layer.data = LayerRead::Data::kNumbers;
            layer.gids.reserve(expectedTiles_);
            pc::preferLargePages(layer.gids);
            for (auto element : take(value.get_array())) {
                od::value number = take(std::move(element));
                uint64_t gid = 0;
                // Anything else fails to read as a number and is read past.
                if (!number.get_uint64().get(gid) && gid <= UINT32_MAX) {
                    layer.gids.push_back(static_cast<uint32_t>(gid));
                } else {
                    layer.data = LayerRead::Data::kOther;
                    skip(number);
                }
            }
            if (layer.data == LayerRead::Data::kOther) layer.gids = {};
            break;
        }
        case od::json_type::string:
            layer.data = LayerRead::Data::kText;
            layer.dataText = take(value.get_string());
            break;
        default:
            layer.data = LayerRead::Data::kOther;
            skip(value);
        }
    }

    // The layers in the order written, groups opened in place.
    void add(LayerRead& read, TiledMap& map) {
        if (read.type == "tilelayer") {
            TileLayer layer;
            layer.name = read.name;
            layer.width = read.width;
            layer.height = read.height;
            if (read.chunks) return refuse("layer '" + layer.name + "' is stored in chunks, as in an infinite map");
            if (read.data == LayerRead::Data::kNumbers) {
                layer.gids = std::move(read.gids);
            } else if (read.data == LayerRead::Data::kText) {
                std::string error;
                if (!decodeLayerData(read.encoding, read.compression, read.dataText, layer.width, layer.height,
                                     layer.gids, error))
                    return refuse("layer '" + layer.name + "': " + error);
            } else if (read.data == LayerRead::Data::kOther) {
                return refuse("layer '" + layer.name + "': tile data holds something that is no tile number");
            }
            map.tileLayers.push_back(std::move(layer));
        } else if (read.type == "group") {
            for (LayerRead& inner : read.layers) add(inner, map);
        } else {
            std::string line = (read.type == "objectgroup"  ? std::string("object layer")
                                : read.type == "imagelayer" ? std::string("image layer")
                                                            : "layer of type '" + read.type + "'") +
                               " '" + read.name + "'";
            if (read.type == "objectgroup")
                line += " (" + std::to_string(read.objects) + (read.objects == 1 ? " object)" : " objects)");
            map.ignored.push_back(line);
        }
    }

    // Tiled writes the map's size before its layers: a layer's list is
    // then made at its size at once, never moved as it grows. Each number
    // takes two characters at least ("0,"), so a size beyond that is no
    // reason to hold memory.
    void expectTiles(const TiledMap& map) {
        const auto side = [](int64_t n) { return static_cast<uint64_t>(std::clamp<int64_t>(n, 0, UINT32_MAX)); };
        expectedTiles_ = static_cast<std::size_t>(std::min<uint64_t>(side(map.width) * side(map.height), textSize_ / 2 + 1));
    }

    std::string refusal_;
    int depth_ = 0;
    std::size_t textSize_;
    std::size_t expectedTiles_ = 0;
};

// Reads JSON text and keeps nothing of it but where it fails: the
// on-demand parser stops at a fault without saying where for most kinds of
// fault, so nlohmann-json reads the text again for the message, event by
// event, building no value of it (a malformed text of many megabytes costs
// no tree of them).
class FaultFinder final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& fault) override {
        fault_ = fault.what();
        return false;
    }
    const std::string& fault() const { return fault_; }

private:
    std::string fault_;
};

// Why the text is no JSON: where nlohmann-json finds the fault; only when
// it finds none is the first parser's reason told.
std::string malformed(std::string_view text, simdjson::error_code code) {
    if (code == simdjson::MEMALLOC) throw std::bad_alloc();
    FaultFinder finder;
    nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
    if (!finder.fault().empty()) return "not well-formed JSON: " + finder.fault();
    return std::string("not well-formed JSON: ") + simdjson::error_message(code);
}

// Runs `read` over the text's root object (`notOne`: the refusal when the
// root is no object); false with the reason in `error`.
template <class Read>
bool parse(const std::string& text, const char* notOne, std::string& error, Read read) {
    static_assert(kTextRoom >= simdjson::SIMDJSON_PADDING);
    std::string_view body = text;
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);  // a byte order mark, which JSON text may begin with
    // Read in place when the text was read with room after it for the
    // parser (as tiled_map.cpp reads files); a copy otherwise.
    const std::size_t room = text.capacity() - static_cast<std::size_t>(body.data() - text.data());
    const bool inPlace = room >= body.size() + simdjson::SIMDJSON_PADDING;
    const simdjson::padded_string copy(inPlace ? std::string_view() : body);
    const simdjson::padded_string_view padded =
        inPlace ? simdjson::padded_string_view(body.data(), body.size(), room) : simdjson::padded_string_view(copy);
    od::parser parser;
    od::document document;
    Reader reader(body.size());
    try {
        if (const auto code = parser.iterate(padded).get(document)) throw Malformed{code};
        if (take(document.type()) == od::json_type::object) {
            read(reader, take(document.get_object()));
        } else {
            reader.skip(document);
            error = notOne;
        }
        // Anything after the root value.
        const char* after = nullptr;
        if (!document.current_location().get(after)) throw Malformed{simdjson::TRAILING_CONTENT};
    } catch (const Malformed& fault) {
        error = malformed(text, fault.code);
        return false;
    } catch (const TooDeep&) {
        error = tooDeep();
        return false;
    }
    if (error.empty()) error = reader.refusal();
    return error.empty();
}

}  // namespace

bool parseTmj(const std::string& text, TiledMap& map, const TilesetLoader& load, std::string& error) {
    return parse(text, "not a Tiled map: no object of \"type\": \"map\"", error,
                 [&](Reader& reader, od::object root) { reader.map(root, map, load); });
}

bool parseTsj(const std::string& text, Tileset& tileset, std::string& error) {
    return parse(text, "not a Tiled tileset: no JSON object", error,
                 [&](Reader& reader, od::object root) { reader.tiles(root, tileset); });
}

}  // namespace quotool::tiled
