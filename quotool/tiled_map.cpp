#include "quotool/tiled_map.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "pc/dos_file.h"
#include "pc/large_pages.h"
#include "quotool/input_file.h"
#include "quotool/tile_data.h"
#include "quotool/tiled_formats.h"

namespace quotool {

namespace {

// The form of a file by its first character: XML or JSON; nullopt while
// the bytes so far are all blank.
enum class Form { kXml, kJson, kNeither };

std::optional<Form> formOf(std::string_view bytes) {
    std::size_t at = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // a byte order mark
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n')) ++at;
    if (at == bytes.size()) return std::nullopt;
    if (bytes[at] == '<') return Form::kXml;
    if (bytes[at] == '{') return Form::kJson;
    return Form::kNeither;
}

// A map's or a tileset's bytes, with room after them for the JSON parser,
// and their form. The form is known from the first bytes: a file that is
// neither form is not read further (it may be gigabytes of anything).
bool readTiledFile(const std::string& path, std::string& bytes, Form& form, std::string& error) {
    // Only a file: a device or a pipe named as a tileset may never end.
    const pc::FileResult<pc::FileKind> kind = pc::fileKind(path);
    if (kind && *kind == pc::FileKind::kFolder) {
        error = path + ": " + unreadable({pc::FileStep::kOpen, EISDIR, {}});
        return false;
    }
    if (kind && *kind == pc::FileKind::kOther) {
        error = path + ": not a file";
        return false;
    }
    pc::BinaryReader file;
    if (const pc::FileOutcome opened = file.open(path); !opened) {
        error = path + ": " + unreadable(opened.error());
        return false;
    }
    const auto size = static_cast<std::size_t>(file.size());
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    std::optional<Form> known;
    bool ended = false;
    bytes.clear();
    // The first bytes, then the rest at once into a string of its size.
    while (!known) {
        const std::size_t held = bytes.size();
        bytes.resize(held + kPiece);
        const std::size_t got = file.read(bytes.data() + held, kPiece);
        bytes.resize(held + got);
        if (got < kPiece) {
            ended = true;
            known = formOf(bytes).value_or(Form::kNeither);
        } else {
            known = formOf(bytes);
        }
    }
    form = *known;
    if (!file.failed() && (form == Form::kNeither || ended)) return true;
    std::string whole;
    if (!file.failed()) {
        whole.reserve(std::max(size, bytes.size()) + tiled::kTextRoom);
        pc::preferLargePages(whole);
        whole = bytes;
    }
    while (!file.failed()) {
        const std::size_t held = whole.size();
        const std::size_t want = std::max(kPiece, whole.capacity() - tiled::kTextRoom - std::min(held, whole.capacity()));
        whole.resize(held + want);
        const std::size_t got = file.read(whole.data() + held, want);
        whole.resize(held + got);
        if (got < want) break;
    }
    if (file.failed()) {
        error = path + ": " + unreadable(*file.error());
        return false;
    }
    if (whole.capacity() < whole.size() + tiled::kTextRoom) whole.reserve(whole.size() + tiled::kTextRoom);
    bytes.swap(whole);
    return true;
}

// Tileset files named by the map, relative to the map's folder. Its
// refusals name the tileset's file; the last one is kept in `refusal`, so
// that the map's reader can tell it from a refusal of the map itself.
tiled::TilesetLoader loaderIn(const std::string& folder, std::string& refusal) {
    return [folder, &refusal](const std::string& source, Tileset& tileset, std::string& error) {
        const std::filesystem::path path = std::filesystem::path(folder) / source;
        tileset.source = path.lexically_normal().string();
        std::string bytes;
        Form form = Form::kNeither;
        std::string why;
        bool read = false;
        if (!readTiledFile(tileset.source, bytes, form, error)) {
            refusal = error;
            return false;
        }
        switch (form) {
            case Form::kXml:
                read = tiled::parseTsx(bytes, tileset, why);
                break;
            case Form::kJson:
                read = tiled::parseTsj(bytes, tileset, why);
                break;
            case Form::kNeither:
                why = "not a Tiled tileset (neither XML nor JSON)";
                break;
        }
        if (!read) refusal = error = tileset.source + ": " + why;
        return read;
    };
}

std::optional<TiledMap> parseAs(Form form, std::string& bytes, const std::string& name, const std::string& folder,
                                std::string& error) {
    TiledMap map;
    std::string why;
    bool read = false;
    std::string tilesetRefusal;
    const tiled::TilesetLoader load = loaderIn(folder, tilesetRefusal);
    switch (form) {
        case Form::kXml:
            read = tiled::parseTmx(bytes, map, load, why);
            break;
        case Form::kJson:
            read = tiled::parseTmj(bytes, map, load, why);
            break;
        case Form::kNeither:
            why = "not a Tiled map (neither XML nor JSON)";
            break;
    }
    if (read) return map;
    // A tileset's refusal names its own file; anything else is the map's.
    error = !tilesetRefusal.empty() && why == tilesetRefusal ? why : name + ": " + why;
    return std::nullopt;
}

}  // namespace

namespace tiled {

std::string tooDeep() { return "nesting deeper than " + std::to_string(kMostNesting) + " levels"; }

Infinite infiniteOf(std::string_view text) {
    if (text == "0" || text == "false") return Infinite::kNo;
    if (text == "1" || text == "true") return Infinite::kYes;
    return Infinite::kNeither;
}

bool decodeLayerData(std::string_view encoding, std::string_view compression, std::string_view text, int64_t width,
                     int64_t height, std::vector<uint32_t>& gids, std::string& error) {
    std::size_t count = 0;
    if (!layerTileCount(width, height, count)) {
        error = "a layer of " + std::to_string(width) + " x " + std::to_string(height) + " tiles is larger than any board";
        return false;
    }
    if (encoding == "csv") {
        if (!compression.empty()) {
            error = "CSV tile data can't be compressed";
            return false;
        }
        return decodeCsvTiles(text, gids, error);
    }
    if (encoding == "base64") return decodeBase64Tiles(text, compression, count, gids, error);
    error = "unknown tile data encoding '" + std::string(encoding) + "'";
    return false;
}

}  // namespace tiled

std::optional<TiledMap> parseTiledMap(std::string bytes, const std::string& name, const std::string& folder,
                                      std::string& error) {
    return parseAs(formOf(bytes).value_or(Form::kNeither), bytes, name, folder, error);
}

std::optional<TiledMap> readTiledMap(const std::string& path, std::string& error) {
    std::string bytes;
    Form form = Form::kNeither;
    if (!readTiledFile(path, bytes, form, error)) return std::nullopt;
    return parseAs(form, bytes, path, std::filesystem::path(path).parent_path().string(), error);
}

}  // namespace quotool
