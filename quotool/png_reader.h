// Reading a picture of palette indices back from a PNG file, whichever way
// another program saved it.
//
// - Indexed PNGs keep their indices exactly (whatever colours their palette
//   holds; a palette that differs from the editors' is reported).
// - Truecolour, grey and RGBA PNGs are turned back into indices: a fully
//   transparent pixel is 0, an opaque one must have exactly the colour of a
//   palette entry as the window shows it. Where several entries share a
//   colour (the eight blacks, the two grey ramps) the lowest index is taken.
// - The picture may be the expected size or a whole multiple of it (as
//   written with --scale); each block of scale x scale pixels must be one
//   index.
// - Indices the editors show as transparent (shade 0 of ramps 1 to 7)
//   become 0, and are counted.
//
// Damaged files are refused with libpng's reason; the size is checked from
// the header before any pixel memory is taken.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <png.h>

namespace quotool {

using PngPalette = std::array<png_color, 256>;

constexpr int kMaxScale = 8;
// No sheet picture comes near this; larger files are refused unread.
constexpr std::size_t kMaxPngFileBytes = 64u << 20;

struct IndexPicture {
    int width = 0;   // in sheet pixels (the scale divided out)
    int height = 0;
    int scale = 1;
    std::vector<uint8_t> indices;  // width x height, row by row
    // Pixels of shade-0 black other than 0 that were written as 0.
    long clearedBlacks = 0;
    // The first index where an indexed PNG's own palette differs from the
    // editors' colours.
    std::optional<int> paletteDiffersAt;
};

struct PngReadResult {
    bool ok = false;
    std::string error;  // a sentence for "FILE: error", when not ok
    IndexPicture picture;
};

// Reads a PNG held in memory; expects width x height (times a scale of 1 to
// kMaxScale). `palette` gives the colours truecolour pixels must match.
PngReadResult readIndexPng(std::span<const uint8_t> bytes, int width, int height, const PngPalette& palette);

// The same for a file; refuses files larger than kMaxPngFileBytes.
PngReadResult readIndexPngFile(const std::string& path, int width, int height, const PngPalette& palette);

}  // namespace quotool
