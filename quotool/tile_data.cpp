#include "quotool/tile_data.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

namespace quotool {

namespace {

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::size_t kMostTiles = std::size_t{7} * INT32_MAX;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The 6-bit value of each base64 digit; -1 for other bytes.
const std::array<int8_t, 256>& base64Values() {
    static const std::array<int8_t, 256> values = [] {
        std::array<int8_t, 256> table{};
        table.fill(-1);
        for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kBase64Digits[i])] = static_cast<int8_t>(i);
        return table;
    }();
    return values;
}

// Base64 with white space anywhere (Tiled puts the text on its own lines)
// and '=' padding at the end.
bool fromBase64(std::string_view text, std::string& bytes) {
    const auto& values = base64Values();
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int held = 0;
    std::size_t padding = 0;
    for (const char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = values[static_cast<unsigned char>(c)];
        if (value < 0 || padding > 0) return false;
        bits = (bits << 6) | static_cast<uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    // What is left over must be the zero bits of a last, partial group.
    return padding <= 2 && held < 6 && (bits & ((1u << held) - 1)) == 0;
}

std::string toBase64(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        text += kBase64Digits[(group >> 18) & 63];
        text += kBase64Digits[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? kBase64Digits[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kBase64Digits[group & 63] : '=';
    }
    return text;
}

// zlib's window bits for the stream's header: zlib's own, or gzip's.
int windowBits(std::string_view compression) { return compression == "gzip" ? 15 + 16 : 15; }

// Exactly `size` bytes from a compressed stream that ends there. The size
// is what the map claims: the bytes are held as the stream really gives
// them, so a short stream that claims a long layer takes no more memory
// than it inflates to.
bool inflateExactly(const std::string& packed, std::string_view compression, std::size_t size, std::string& bytes) {
    // Deflate packs at most about 1,032 bytes into one: a size beyond that
    // is no size these bytes can hold.
    if (size / 1032 > packed.size()) return false;
    z_stream stream{};
    if (const int started = inflateInit2(&stream, windowBits(compression)); started != Z_OK) {
        if (started == Z_MEM_ERROR) throw std::bad_alloc();
        return false;
    }
    const auto closed = [&stream](bool whole) {
        inflateEnd(&stream);
        return whole;
    };
    bytes.clear();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    // One byte of room beyond the size tells a stream that goes on.
    const std::size_t most = size + 1;
    constexpr std::size_t kFirst = std::size_t{1} << 16;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        if (bytes.size() == most) return closed(false);
        const std::size_t held = bytes.size();
        const std::size_t grown = std::min(most, std::max(kFirst, held * 2));
        bytes.resize(grown);
        const std::size_t room = std::min<std::size_t>(grown - held, UINT32_MAX);
        stream.next_out = reinterpret_cast<Bytef*>(bytes.data() + held);
        stream.avail_out = static_cast<uInt>(room);
        result = inflate(&stream, Z_NO_FLUSH);
        bytes.resize(held + room - stream.avail_out);
        if (result == Z_MEM_ERROR) {
            inflateEnd(&stream);
            throw std::bad_alloc();
        }
        // Out of input before the stream's end, or damaged.
        if (result != Z_OK && result != Z_STREAM_END) return closed(false);
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) return closed(false);
    }
    return closed(bytes.size() == size);
}

}  // namespace

bool layerTileCount(int64_t width, int64_t height, std::size_t& count) {
    if (width <= 0 || height <= 0) {
        count = 0;
        return true;
    }
    if (static_cast<uint64_t>(height) > kMostTiles / static_cast<uint64_t>(width)) return false;
    count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return count <= kMostTiles;
}

bool decodeCsvTiles(std::string_view text, std::vector<uint32_t>& gids, std::string& error) {
    gids.clear();
    const char* p = text.data();
    const char* const end = p + text.size();
    const auto afterSpace = [end](const char* at) {
        while (at < end && isSpace(*at)) ++at;
        return at;
    };
    const auto noNumber = [&](const char* at) {
        error = at < end && *at == ',' ? "an empty place in the CSV tile data"
                                       : "CSV tile data holds something that is no tile number";
        return false;
    };
    p = afterSpace(p);
    if (p == end) return true;
    for (;;) {
        const char* const number = p;
        uint32_t gid = 0;
        if (!scanTileNumber(p, end, gid)) return noNumber(number);
        gids.push_back(gid);
        p = afterSpace(p);
        if (p == end) return true;
        if (*p != ',') return noNumber(p);
        p = afterSpace(p + 1);
        if (p == end) return true;  // Tiled writes no comma after the last number; take one all the same
    }
}

bool decodeBase64Tiles(std::string_view text, std::string_view compression, std::size_t count,
                       std::vector<uint32_t>& gids, std::string& error) {
    if (compression == "zstd") {
        error = "zstd-compressed tile data; save the map with the tile layer format CSV or Base64 (zlib)";
        return false;
    }
    if (!compression.empty() && compression != "zlib" && compression != "gzip") {
        error = "unknown tile data compression '" + std::string(compression) + "'";
        return false;
    }
    // No layer of a board holds more: seven tiles a row for as many rows as
    // a board can have.
    if (count > kMostTiles) {
        error = "a layer of " + std::to_string(count) + " tiles is larger than any board";
        return false;
    }
    std::string packed;
    if (!fromBase64(text, packed)) {
        error = "the base64 tile data is damaged";
        return false;
    }
    const std::size_t size = count * 4;
    std::string bytes;
    if (compression.empty()) {
        bytes = std::move(packed);
    } else if (!inflateExactly(packed, compression, size, bytes)) {
        error = "the " + std::string(compression) + " tile data is damaged or holds another number of tiles than " +
                std::to_string(count);
        return false;
    }
    if (bytes.size() != size) {
        error = "the base64 tile data holds " + std::to_string(bytes.size() / 4) + " tiles, not " + std::to_string(count);
        return false;
    }
    gids.resize(count);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < count; ++i, b += 4)
        gids[i] = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
                  static_cast<uint32_t>(b[3]) << 24;
    return true;
}

std::string encodeBase64Tiles(const std::vector<uint32_t>& gids, std::string_view compression) {
    std::string bytes;
    bytes.reserve(gids.size() * 4);
    for (const uint32_t gid : gids)
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((gid >> shift) & 0xFF);
    if (compression.empty()) return toBase64(bytes);
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits(compression), 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? toBase64(packed) : std::string();
}

}  // namespace quotool
