// Indexed PNG pictures of palette indices: 8-bit palette PNG whose palette
// is the editors' 256 colours as the window shows them (each 6-bit
// component widened to 8 bits), written row by row through libpng so that
// memory does not grow with the picture, into an output file that replaces
// its target only when the whole picture is written.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <png.h>

#include "quotool/output_file.h"

namespace quotool {

// The editors' 256 colours as 8-bit red, green, blue.
std::array<png_color, 256> windowPalette();

class IndexedPngWriter {
public:
    IndexedPngWriter() = default;
    ~IndexedPngWriter();
    IndexedPngWriter(const IndexedPngWriter&) = delete;
    IndexedPngWriter& operator=(const IndexedPngWriter&) = delete;

    // Creates the output and writes the picture's header: width x height
    // pixels, the window's palette, and with transparentZero a tRNS chunk
    // that makes index 0 fully transparent; as one of the set's outputs
    // when there is one. False (with a message on standard error) when the
    // file can't be made or libpng refuses.
    [[nodiscard]] bool begin(const std::string& path, uint32_t width, uint32_t height, bool transparentZero,
                             OutputSet* set = nullptr);
    // The next row from the top: width indices. False when writing can't go
    // on; finish() then says why.
    [[nodiscard]] bool writeRow(const uint8_t* indices);
    // After the last row: ends the picture and puts the file in place. False
    // (with a message) when anything failed; the target is then untouched.
    [[nodiscard]] bool finish();

    uint32_t width() const { return width_; }

private:
    friend struct PngCallbacks;

    bool fail(const char* what);
    void release();

    OutputFile single_;
    OutputFile* out_ = &single_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    uint32_t width_ = 0;
    uint32_t rowsLeft_ = 0;
    bool failed_ = false;
    // libpng's own error text; a fixed buffer, as nothing may be allocated
    // on the way out of a libpng error.
    char pngError_[160] = {};
};

}  // namespace quotool
