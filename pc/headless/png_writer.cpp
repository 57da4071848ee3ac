/*
 * Builds RGB pixels from video memory by looking each byte up in the colour table, can widen them
 * to a 640 x 480 monitor shape, and writes them with libpng. Reading a PNG back runs libpng's
 * conversions so that any 8-bit or 16-bit, grey, palette or alpha image arrives as plain 8-bit RGB
 * triples.
 */
#include "pc/headless/png_writer.h"

#include <png.h>

#include "pc/dos_file.h"

#include <cstdio>
#include <memory>

namespace pc {

std::vector<uint8_t> pictureRgb(const VideoMemory& video, const Dac& dac) {
    std::vector<uint8_t> rgb(video.size() * 3);
    for (size_t i = 0; i < video.size(); ++i) {
        // Each video byte is an index into the colour table, and toRgb8 turns that entry into
        // 8-bit channels.
        const Rgb8 c = toRgb8(dac[video[i]]);
        rgb[3 * i] = c.red;
        rgb[3 * i + 1] = c.green;
        rgb[3 * i + 2] = c.blue;
    }
    return rgb;
}

bool writePng(const std::string& path, const VideoMemory& video, const Dac& dac, bool monitorShape) {
    std::vector<uint8_t> rgb = pictureRgb(video, dac);
    int width = kScreenWidth, height = kScreenHeight;
    if (monitorShape) {
        width = 640;
        height = 480;
        std::vector<uint8_t> big(static_cast<size_t>(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            // Nearest-row sampling: y = 479 gives 479 * 200 / 480 = 199, so 480 rows share 200
            // source rows, some of them repeated three times and the rest twice.
            int sy = y * kScreenHeight / height;
            for (int x = 0; x < width; ++x) {
                // Each source pixel is repeated across two output columns, turning 320 columns
                // into 640.
                int sx = x / 2;
                for (int c = 0; c < 3; ++c)
                    big[(static_cast<size_t>(y) * width + x) * 3 + c] = rgb[(static_cast<size_t>(sy) * kScreenWidth + sx) * 3 + c];
            }
        }
        rgb.swap(big);
    }

    return writeRgbPng(path, width, height, rgb);
}

bool writeRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    // Refuses before opening the file when the size is not positive or the buffer holds fewer than
    // width * height triples, so png_write_row never reads past the end.
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) return false;
    FileHandle file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back to this setjmp, and that path frees its structures and
    // answers false.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, &rgb[static_cast<size_t>(y) * width * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Bytes can still sit in the stdio buffer after png_write_end, so a flush failure such as a
    // full disk is reported as false.
    return std::fflush(file.get()) == 0;
}

bool readPngRgb(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height) {
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // These transforms must be set before png_read_update_info, so that the width and rows it
    // reports are already 8-bit RGB.
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_palette_to_rgb(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    // Sized from the updated info at three bytes per pixel, so each row read lands in its own
    // slice of the buffer.
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    for (int y = 0; y < height; ++y) png_read_row(png, &rgb[static_cast<size_t>(y) * width * 3], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace pc
