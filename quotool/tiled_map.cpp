#include "quotool/tiled_map.h"

#include <filesystem>
#include <cstdio>

#include "pc/dos_file.h"
#include "pc/large_pages.h"
#include "quotool/input_file.h"
#include "quotool/tile_data.h"
#include "quotool/tiled_formats.h"

namespace quotool {

namespace {

bool readWhole(const std::string& path, std::string& bytes, std::string& error) {
    // Only a file: a device or a pipe named as a tileset may never end.
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored) && !std::filesystem::is_regular_file(path, ignored)) {
        error = path + ": " + (std::filesystem::is_directory(path, ignored) ? whyNotReadable(path) : "not a file");
        return false;
    }
    const pc::FileHandle file(std::fopen(path.c_str(), "rb"));
    if (file && std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        std::rewind(file.get());
        if (size >= 0) {
            bytes.reserve(static_cast<std::size_t>(size) + tiled::kTextRoom);
            pc::preferLargePages(bytes);
            bytes.resize(static_cast<std::size_t>(size));
            if (std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() && !std::ferror(file.get()))
                return true;
        }
    }
    error = path + ": " + whyNotReadable(path);
    return false;
}

// The form of a file by its first character: XML or JSON.
enum class Form { kXml, kJson, kNeither };

Form formOf(const std::string& bytes) {
    std::size_t at = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte order mark
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n')) ++at;
    if (at == bytes.size()) return Form::kNeither;
    if (bytes[at] == '<') return Form::kXml;
    if (bytes[at] == '{') return Form::kJson;
    return Form::kNeither;
}

// Tileset files named by the map, relative to the map's folder.
// Its refusals name the tileset's file; failed tells that one was refused.
tiled::TilesetLoader loaderIn(const std::string& folder, bool& failed) {
    return [folder, &failed](const std::string& source, Tileset& tileset, std::string& error) {
        failed = true;
        const std::filesystem::path path = std::filesystem::path(folder) / source;
        tileset.source = path.lexically_normal().string();
        std::string bytes;
        if (!readWhole(tileset.source, bytes, error)) return false;
        std::string why;
        bool read = false;
        switch (formOf(bytes)) {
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
        if (!read) error = tileset.source + ": " + why;
        failed = !read;
        return read;
    };
}

}  // namespace

namespace tiled {

bool decodeLayerData(std::string_view encoding, std::string_view compression, std::string_view text,
                     std::size_t count, std::vector<uint32_t>& gids, std::string& error) {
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
    TiledMap map;
    std::string why;
    bool read = false;
    bool tilesetFailed = false;
    const tiled::TilesetLoader load = loaderIn(folder, tilesetFailed);
    switch (formOf(bytes)) {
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
    error = tilesetFailed ? why : name + ": " + why;
    return std::nullopt;
}

std::optional<TiledMap> readTiledMap(const std::string& path, std::string& error) {
    std::string bytes;
    if (!readWhole(path, bytes, error)) return std::nullopt;
    return parseTiledMap(std::move(bytes), path, std::filesystem::path(path).parent_path().string(), error);
}

}  // namespace quotool
