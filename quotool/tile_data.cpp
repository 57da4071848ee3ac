#include "quotool/tile_data.h"

#include <zlib.h>

#include <array>
#include <cstdint>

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

// Exactly `size` bytes from a compressed stream that ends there.
bool inflateExactly(const std::string& packed, std::string_view compression, std::size_t size, std::string& bytes) {
    // Deflate packs at most about 1,032 bytes into one: a size beyond that
    // is no size these bytes can hold, and is not allocated.
    if (size / 1032 > packed.size()) return false;
    z_stream stream{};
    if (inflateInit2(&stream, windowBits(compression)) != Z_OK) return false;
    bytes.assign(size, '\0');
    char spare = 0;  // room for one byte too many, to tell a longer stream
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = static_cast<uInt>(size);
    int result = inflate(&stream, Z_FINISH);
    if (result != Z_STREAM_END && stream.avail_out == 0) {
        stream.next_out = reinterpret_cast<Bytef*>(&spare);
        stream.avail_out = 1;
        result = inflate(&stream, Z_FINISH);
    }
    const bool whole = result == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    return whole;
}

}  // namespace

bool decodeCsvTiles(std::string_view text, std::vector<uint32_t>& gids, std::string& error) {
    gids.clear();
    const char* p = text.data();
    const char* const end = p + text.size();
    const auto afterSpace = [end](const char* at) {
        while (at < end && isSpace(*at)) ++at;
        return at;
    };
    const auto isDigit = [end](const char* at) { return at < end && static_cast<unsigned char>(*at - '0') <= 9; };
    const auto noNumber = [&](const char* at) {
        error = at < end && *at == ',' ? "an empty place in the CSV tile data"
                                       : "CSV tile data holds something that is no tile number";
        return false;
    };
    p = afterSpace(p);
    if (p == end) return true;
    for (;;) {
        // A number below 2^32, with any zeros before it.
        if (!isDigit(p)) return noNumber(p);
        uint64_t gid = 0;
        const char* const number = p;
        do {
            gid = gid * 10 + static_cast<unsigned>(*p - '0');
            if (gid > UINT32_MAX) return noNumber(number);
        } while (isDigit(++p));
        gids.push_back(static_cast<uint32_t>(gid));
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
