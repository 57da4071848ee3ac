// A tile layer's data in the encodings Tiled writes: CSV text, and base64
// of little-endian 32-bit tile numbers, plain or compressed with zlib or
// gzip. Tiled's zstd compression is refused: Debian's Tiled cannot read it
// back either.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quotool {

// A tile number as every form of tile data writes it: decimal digits (zeros
// before them allowed) for a number below 2^32, nothing else: no sign, no
// fraction, no exponent. Reads from `at` and leaves it after the digits;
// false when there are none or the number is too large.
inline bool scanTileNumber(const char*& at, const char* end, uint32_t& gid) {
    const auto isDigit = [end](const char* p) { return p < end && static_cast<unsigned char>(*p - '0') <= 9; };
    if (!isDigit(at)) return false;
    uint64_t number = 0;
    do {
        number = number * 10 + static_cast<unsigned>(*at - '0');
        if (number > UINT32_MAX) return false;
    } while (isDigit(++at));
    gid = static_cast<uint32_t>(number);
    return true;
}

// The whole text is one tile number.
inline bool isTileNumber(std::string_view text, uint32_t& gid) {
    const char* at = text.data();
    return scanTileNumber(at, text.data() + text.size(), gid) && at == text.data() + text.size();
}

// The number of tiles a layer of width x height holds, or false when that is
// more than any board has (seven a row for as many rows as a board can
// have) or more than a number can hold. A negative side counts as none.
bool layerTileCount(int64_t width, int64_t height, std::size_t& count);

// "1,2,0,\n3,..." with any white space around the numbers. False, with the
// reason, on anything but numbers below 2^32 separated by commas.
bool decodeCsvTiles(std::string_view text, std::vector<uint32_t>& gids, std::string& error);

// Base64 of count tile numbers, compressed as `compression` says ("" for
// none, "zlib", "gzip"). False, with the reason, when the text is no such
// thing or holds another number of tiles.
bool decodeBase64Tiles(std::string_view text, std::string_view compression, std::size_t count,
                       std::vector<uint32_t>& gids, std::string& error);

// The reverse, for tests and tools that make such maps: base64 of the tile
// numbers, compressed with "zlib", "gzip" or "" (none).
std::string encodeBase64Tiles(const std::vector<uint32_t>& gids, std::string_view compression);

}  // namespace quotool
