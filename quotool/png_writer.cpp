#include "quotool/png_writer.h"

#include <csetjmp>
#include <cstdio>

#include "display/palette.h"
#include "quotool/command.h"

namespace quotool {

// libpng reports errors by longjmp to the last setjmp on its jump buffer.
// A longjmp must not skip any C++ object that has a destructor, so every
// libpng call runs inside guarded(), whose frame and step hold none: the
// jump lands back in guarded(), which answers false.
struct PngCallbacks {
    static void error(png_structp png, png_const_charp message) {
        auto* writer = static_cast<IndexedPngWriter*>(png_get_error_ptr(png));
        std::snprintf(writer->pngError_, sizeof writer->pngError_, "%s", message);
        png_longjmp(png, 1);
    }
    static void warning(png_structp, png_const_charp) {}
    // A failed write is remembered by the output file, which drops the rest;
    // libpng is left to finish, and finish() reports it.
    static void write(png_structp png, png_bytep data, png_size_t length) {
        static_cast<IndexedPngWriter*>(png_get_io_ptr(png))->out_->write(data, length);
    }
    static void flush(png_structp) {}
};

namespace {

template <typename Step>
bool guarded(png_structp png, const Step& step) {
    if (setjmp(png_jmpbuf(png))) return false;
    step();
    return true;
}

}  // namespace

std::array<png_color, 256> windowPalette() {
    std::array<png_color, 256> colors{};
    for (int i = 0; i < 256; ++i) {
        const pc::Rgb8 c = pc::toRgb8(display::paletteColor(i));
        colors[i] = png_color{c.red, c.green, c.blue};
    }
    return colors;
}

IndexedPngWriter::~IndexedPngWriter() { release(); }

void IndexedPngWriter::release() {
    if (png_) png_destroy_write_struct(&png_, &info_);
    png_ = nullptr;
    info_ = nullptr;
}

bool IndexedPngWriter::fail(const char* what) {
    if (!failed_) {
        failed_ = true;
        failure(out_->path() + ": " + what + (pngError_[0] ? std::string(": ") + pngError_ : std::string()));
    }
    release();
    out_->abandon();
    return false;
}

bool IndexedPngWriter::begin(const std::string& path, uint32_t width, uint32_t height, bool transparentZero,
                             OutputSet* set) {
    release();
    failed_ = false;
    pngError_[0] = 0;
    width_ = width;
    rowsLeft_ = height;
    out_ = &outputIn(set, single_);
    if (!out_->open(path)) {
        failed_ = true;
        return false;
    }
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, PngCallbacks::error, PngCallbacks::warning);
    if (png_) info_ = png_create_info_struct(png_);
    if (!png_ || !info_) return fail("can't start the picture");

    static const std::array<png_color, 256> palette = windowPalette();
    png_byte opaqueAlpha[1] = {0};
    const bool ok = guarded(png_, [&] {
        png_set_write_fn(png_, this, PngCallbacks::write, PngCallbacks::flush);
        // libpng keeps pictures under a million rows unless told otherwise;
        // a long board is taller, and PNG allows up to 2^31 - 1.
        png_set_user_limits(png_, 0x7FFFFFFF, 0x7FFFFFFF);
        png_set_IHDR(png_, info_, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png_, info_, palette.data(), static_cast<int>(palette.size()));
        if (transparentZero) png_set_tRNS(png_, info_, opaqueAlpha, 1, nullptr);
        png_write_info(png_, info_);
    });
    return ok ? true : fail("can't write the picture");
}

bool IndexedPngWriter::writeRow(const uint8_t* indices) {
    if (!png_ || rowsLeft_ == 0) return false;
    --rowsLeft_;
    const bool ok = guarded(png_, [&] { png_write_row(png_, const_cast<png_bytep>(indices)); });
    if (!ok) return fail("can't write the picture");
    // Nothing more can reach the disk; stop early and say why in finish().
    return out_->good();
}

bool IndexedPngWriter::finish() {
    if (!png_) return false;
    if (!out_->good()) {
        // The output file says what went wrong with the disk.
        release();
        return out_->commit();
    }
    if (rowsLeft_ != 0) return fail("the picture ended early");
    const bool ok = guarded(png_, [&] { png_write_end(png_, nullptr); });
    if (!ok) return fail("can't write the picture");
    release();
    return out_->commit();
}

}  // namespace quotool
