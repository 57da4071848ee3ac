#include "quotool/png_reader.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <array>

#include "display/spritesheet.h"
#include "pc/dos_file.h"
#include "quotool/input_file.h"

namespace quotool {

namespace {

// Everything the decoding touches lives here, outside the function that
// calls setjmp, so a longjmp out of libpng skips no destructor and finds
// every value in memory.
struct Decoder {
    std::span<const uint8_t> bytes;
    std::size_t position = 0;
    int width = 0, height = 0;  // expected, unscaled
    const PngPalette* palette = nullptr;
    // (colour, index) sorted by colour, the lowest index first among equal
    // colours; and the last colour looked up, as pictures come in runs.
    std::array<std::pair<uint32_t, uint8_t>, 256> indexOfColor{};
    uint32_t lastColor = 0xFFFFFFFF;
    int lastIndex = -1;

    std::string error;  // set before a longjmp or a refusal
    IndexPicture picture;
    bool indexed = false;
    std::vector<uint8_t> rows;  // one row, or the whole picture when interlaced
    std::size_t rowBytes = 0;
};

uint32_t colorKey(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b; }

std::string hexColor(uint8_t r, uint8_t g, uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
    return text;
}

std::string at(long x, long y) { return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

void onError(png_structp png, png_const_charp message) {
    auto* d = static_cast<Decoder*>(png_get_error_ptr(png));
    d->error = std::string("damaged PNG: ") + message;
    png_longjmp(png, 1);
}

// libpng's warnings (unknown chunks, odd profiles) do not stop a picture
// whose pixels are sound.
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* d = static_cast<Decoder*>(png_get_io_ptr(png));
    if (count > d->bytes.size() - d->position) png_error(png, "the file ends early");
    std::copy_n(d->bytes.data() + d->position, count, out);
    d->position += count;
}

// The index of one decoded pixel, or -1 with the reason in d.error.
int indexOf(Decoder& d, const uint8_t* pixel, long x, long y) {
    if (d.indexed) return pixel[0];
    const uint8_t alpha = pixel[3];
    if (alpha == 0) return 0;
    if (alpha != 255) {
        d.error = at(x, y) + " is partly transparent (alpha " + std::to_string(alpha) +
                  "); pixels must be opaque or fully transparent";
        return -1;
    }
    const uint32_t key = colorKey(pixel[0], pixel[1], pixel[2]);
    if (key != d.lastColor) {
        auto found = std::lower_bound(d.indexOfColor.begin(), d.indexOfColor.end(), std::pair{key, uint8_t{0}});
        if (found == d.indexOfColor.end() || found->first != key) {
            d.error = at(x, y) + " has the colour " + hexColor(pixel[0], pixel[1], pixel[2]) +
                      ", which is not in the palette";
            return -1;
        }
        d.lastColor = key;
        d.lastIndex = found->second;
    }
    return d.lastIndex;
}

// Takes one decoded row of the picture into the sheet pixels; false with the
// reason in d.error.
bool takeRow(Decoder& d, const uint8_t* row, long y) {
    const int scale = d.picture.scale;
    const std::size_t channels = d.indexed ? 1 : 4;
    uint8_t* out = d.picture.indices.data() + static_cast<std::size_t>(y / scale) * d.picture.width;
    const bool firstOfBlock = y % scale == 0;
    for (long x = 0; x < static_cast<long>(d.picture.width) * scale; ++x) {
        const int index = indexOf(d, row + x * channels, x, y);
        if (index < 0) return false;
        uint8_t& target = out[x / scale];
        if (firstOfBlock && x % scale == 0) {
            target = static_cast<uint8_t>(index);
        } else if (target != index) {
            d.error = at(x, y) + " differs from the other pixels of its " + std::to_string(scale) + " x " +
                      std::to_string(scale) + " block";
            return false;
        }
    }
    return true;
}

// Checks the picture's size against the one expected, before any pixel
// memory is taken.
bool takeSize(Decoder& d, png_uint_32 width, png_uint_32 height) {
    for (int scale = 1; scale <= kMaxScale; ++scale) {
        if (width == static_cast<png_uint_32>(d.width) * scale && height == static_cast<png_uint_32>(d.height) * scale) {
            d.picture.scale = scale;
            d.picture.width = d.width;
            d.picture.height = d.height;
            return true;
        }
    }
    d.error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; expected " +
              std::to_string(d.width) + " x " + std::to_string(d.height) + " (or a whole multiple up to " +
              std::to_string(kMaxScale) + " times, as written with --scale)";
    return false;
}

void notePaletteDifference(Decoder& d, png_structp png, png_infop info) {
    png_colorp colors = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colors, &count) != PNG_INFO_PLTE) return;
    for (int i = 0; i < count && i < 256; ++i) {
        const png_color ours = (*d.palette)[i];
        if (colors[i].red != ours.red || colors[i].green != ours.green || colors[i].blue != ours.blue) {
            d.picture.paletteDiffersAt = i;
            return;
        }
    }
}

// Decodes with libpng. Holds nothing that needs destroying: all state is
// in the decoder.
bool decode(Decoder& d, png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_read_fn(png, &d, readBytes);
    // No pixel memory is taken before the header's size is checked below,
    // where a picture of any other size is refused by its size: libpng's
    // own limit on the sides would call a large picture damaged.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!takeSize(d, width, height)) return false;

    d.indexed = colorType == PNG_COLOR_TYPE_PALETTE;
    if (d.indexed) {
        png_set_packing(png);  // 1, 2 and 4-bit indices as one byte each
        notePaletteDifference(d, png, info);
    } else {
        png_set_expand(png);  // low-bit grey to 8 bits, tRNS to an alpha channel
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // RGB gets an opaque alpha
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const std::size_t channels = d.indexed ? 1 : 4;
    d.rowBytes = png_get_rowbytes(png, info);
    if (d.rowBytes != width * channels) {
        d.error = "unexpected pixel format";
        return false;
    }
    d.picture.indices.assign(static_cast<std::size_t>(d.width) * d.height, 0);

    if (passes == 1) {
        d.rows.assign(d.rowBytes, 0);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, d.rows.data(), nullptr);
            if (!takeRow(d, d.rows.data(), y)) return false;
        }
    } else {
        // Interlaced rows come in over several passes: the whole picture
        // is kept until the last one.
        d.rows.assign(d.rowBytes * height, 0);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, d.rows.data() + y * d.rowBytes, nullptr);
        for (png_uint_32 y = 0; y < height; ++y)
            if (!takeRow(d, d.rows.data() + y * d.rowBytes, y)) return false;
    }
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

PngReadResult readIndexPng(std::span<const uint8_t> bytes, int width, int height, const PngPalette& palette) {
    PngReadResult result;
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        result.error = "not a PNG file";
        return result;
    }
    Decoder d;
    d.bytes = bytes;
    d.width = width;
    d.height = height;
    d.palette = &palette;
    for (int i = 0; i < 256; ++i)
        d.indexOfColor[i] = {colorKey(palette[i].red, palette[i].green, palette[i].blue), static_cast<uint8_t>(i)};
    std::sort(d.indexOfColor.begin(), d.indexOfColor.end());

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        result.error = "out of memory";
        return result;
    }
    const bool decoded = decode(d, png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
        result.error = d.error;
        return result;
    }
    for (uint8_t& index : d.picture.indices) {
        if (index != 0 && display::loadRuleClears(index)) {
            index = 0;
            ++d.picture.clearedBlacks;
        }
    }
    result.ok = true;
    result.picture = std::move(d.picture);
    return result;
}

PngReadResult readIndexPngFile(const std::string& path, int width, int height, const PngPalette& palette) {
    PngReadResult result;
    pc::BinaryReader file;
    if (const pc::FileOutcome opened = file.open(path); !opened) {
        result.error = unreadable(opened.error());
        return result;
    }
    std::vector<uint8_t> bytes(64 * 1024);
    std::size_t got = 0;
    while (true) {
        got += file.read(bytes.data() + got, bytes.size() - got);
        if (got < bytes.size()) break;
        if (got > kMaxPngFileBytes) {
            result.error = "too large for a sheet picture (over " + std::to_string(kMaxPngFileBytes >> 20) + " MB)";
            return result;
        }
        bytes.resize(std::min(bytes.size() * 2, kMaxPngFileBytes + 1));
    }
    if (file.failed()) {
        result.error = unreadable(*file.error());
        return result;
    }
    bytes.resize(got);
    return readIndexPng(bytes, width, height, palette);
}

}  // namespace quotool
