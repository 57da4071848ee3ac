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
