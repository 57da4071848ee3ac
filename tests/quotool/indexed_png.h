// Indexed PNG pictures read back for tests, as they are stored: size, bit
// depth, colour type, palette, tRNS entries and the index of every pixel.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quotooltest {

struct IndexedPng {
    bool ok = false;
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    std::vector<png_color> palette;
    std::vector<png_byte> alpha;  // the tRNS entries; empty without one
    std::vector<uint8_t> pixels;  // rows of width bytes (of rowbytes for other depths)

    uint8_t at(uint32_t x, uint32_t y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

IndexedPng readIndexedPng(const std::string& path);

// Empty when the picture at path has the same size, palette and pixels as
// tests/golden/<name>.png; otherwise what differs. With QUOBBLE_UPDATE_GOLDEN=1
// the golden picture is (re)written from it instead.
std::string compareWithGoldenPng(const std::string& path, const std::string& name);

// What a shell command printed on its standard output.
std::string commandOutput(const std::string& command);

}  // namespace quotooltest
