/*
 * Reads a PNG back with libpng into an IndexedPng, compares two such pictures and reports the
 * first difference as text, and captures what a shell command prints. readIndexedPng opens the
 * file and hands it to readFrom, and it returns a default result on any failure.
 * compareWithGoldenPng reads both pictures through it and checks size, kind, palette, tRNS and
 * then bytes, in that order.
 */
#include "tests/quotool/indexed_png.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "pc/dos_file.h"

namespace quotooltest {

namespace {

bool readFrom(std::FILE* file, IndexedPng& result) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so any failure after this point frees both
    // structs and returns false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Raises libpng's default width and height limits so that large pictures are read rather than
    // refused.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_init_io(png, file);
    png_read_info(png, info);
    png_get_IHDR(png, info, &result.width, &result.height, &result.bitDepth, &result.colorType, nullptr, nullptr,
                 nullptr);
    png_colorp colors = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colors, &count)) result.palette.assign(colors, colors + count);
    png_bytep trans = nullptr;
    int transCount = 0;
    if (png_get_tRNS(png, info, &trans, &transCount, nullptr)) result.alpha.assign(trans, trans + transCount);
    // No transformations are set, so rows stay as stored: rowBytes each, one index byte per pixel
    // for an 8-bit palette picture.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    result.pixels.resize(rowBytes * result.height);
    for (png_uint_32 y = 0; y < result.height; ++y) png_read_row(png, result.pixels.data() + y * rowBytes, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

IndexedPng readIndexedPng(const std::string& path) {
    IndexedPng result;
    const pc::FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) return result;
    result.ok = readFrom(file.get(), result);
    // A failed read gives a default IndexedPng, so no partly filled fields reach the caller.
    return result.ok ? result : IndexedPng{};
}

std::string compareWithGoldenPng(const std::string& path, const std::string& name) {
    const std::string golden = std::string(QUOBBLE_SOURCE_DIR) + "/tests/golden/" + name + ".png";
    // Only the exact value "1" replaces the golden file, and the comparison then counts as a
    // match.
    if (const char* update = std::getenv("QUOBBLE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::copy_file(path, golden, std::filesystem::copy_options::overwrite_existing);
        return {};
    }
    const IndexedPng actual = readIndexedPng(path);
    const IndexedPng expected = readIndexedPng(golden);
    if (!actual.ok) return path + " is no PNG";
    if (!expected.ok) return golden + " is missing (QUOBBLE_UPDATE_GOLDEN=1 writes it)";
    if (actual.width != expected.width || actual.height != expected.height)
        return "size " + std::to_string(actual.width) + " x " + std::to_string(actual.height) + ", golden " +
               std::to_string(expected.width) + " x " + std::to_string(expected.height);
    // Equal size, colour type and bit depth give equal row bytes, so the pixel loop can index
    // expected with actual's size.
    if (actual.colorType != expected.colorType || actual.bitDepth != expected.bitDepth) return "another kind of PNG";
    if (actual.palette.size() != expected.palette.size()) return "another palette size";
    for (std::size_t i = 0; i < actual.palette.size(); ++i) {
        const png_color a = actual.palette[i], e = expected.palette[i];
        if (a.red != e.red || a.green != e.green || a.blue != e.blue) return "palette entry " + std::to_string(i) + " differs";
    }
    if (actual.alpha != expected.alpha) return "tRNS differs";
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        if (actual.pixels[i] != expected.pixels[i])
            return "pixel (" + std::to_string(i % actual.width) + ", " + std::to_string(i / actual.width) + ") is " +
                   std::to_string(actual.pixels[i]) + ", golden " + std::to_string(expected.pixels[i]);
    }
    return {};
}

std::string commandOutput(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output;
}

}  // namespace quotooltest
