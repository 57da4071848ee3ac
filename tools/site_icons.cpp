// Makes the browser site's icons from the sprite sheet the editors ship: a
// board cell as the board editor draws it (a painted pad, its value and a
// powerup) on the colour of the editors' boxes, as square PNG pictures and
// a favicon.ico holding the smallest of them.
//
//   site_icons <sheet.pix> <output-dir>
//
// Every icon is the same 32 x 32 picture, each of its pixels drawn as a
// square of size / 32 pixels, so that the sprites stay sharp.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "display/palette.h"
#include "display/spritesheet.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 32;

struct Layer {
    int frame;
    int x, y;
    bool opaque;
};

// The cell's frames where the board editor puts them relative to each
// other (the powerup 8 right of the pad and 8 above it, the value 6 right
// of and 4 below the pad's top), the whole 32 wide and centred in height.
constexpr Layer kCell[] = {
    {display::kFramePaintedPad, 0, 13, true},
    {display::valueFrame(5), 6, 17, false},
    {display::powerupFrame(1), 8, 5, false},
};

using Picture = std::vector<uint8_t>;  // palette indices, kSide x kSide

Picture cellPicture(const display::SpriteSheet& sheet) {
    Picture picture(kSide * kSide, display::kBoxBackground);
    for (const Layer& layer : kCell) {
        const uint8_t* frame = display::frameAt(sheet, layer.frame);
        for (int y = 0; y < display::kFrameHeight; ++y)
            for (int x = 0; x < display::kFrameWidth; ++x) {
                const uint8_t v = frame[y * display::kFrameWidth + x];
                const int px = layer.x + x, py = layer.y + y;
                if ((v != 0 || layer.opaque) && px >= 0 && px < kSide && py >= 0 && py < kSide)
                    picture[py * kSide + px] = v;
            }
    }
    return picture;
}

// The picture as RGB rows, each pixel a square of `scale`.
bool writePng(const fs::path& path, const Picture& picture, int scale) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    const int side = kSide * scale;
    png_init_io(png, file);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(side) * 3);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const pc::Rgb8 c = pc::toRgb8(display::paletteColor(picture[(y / scale) * kSide + x / scale]));
            row[x * 3] = c.red;
            row[x * 3 + 1] = c.green;
            row[x * 3 + 2] = c.blue;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// An .ico file of one picture, stored as the PNG it is (as browsers and
// systems since Windows Vista read them).
bool writeIco(const fs::path& path, const fs::path& png, int side) {
    std::ifstream in(png, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (!in && !in.eof()) return false;
    std::string ico;
    put16(ico, 0);  // reserved
    put16(ico, 1);  // an icon
    put16(ico, 1);  // one picture
    ico += static_cast<char>(side);
    ico += static_cast<char>(side);
    put16(ico, 0);   // no palette, reserved
    put16(ico, 1);   // colour planes
    put16(ico, 32);  // bits per pixel
    put32(ico, static_cast<uint32_t>(bytes.size()));
    put32(ico, 22);  // where the picture starts: after this header
    ico += bytes;
    std::ofstream out(path, std::ios::binary);
    out.write(ico.data(), static_cast<std::streamsize>(ico.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: site_icons <sheet.pix> <output-dir>\n";
        return 2;
    }
    display::SpriteSheet sheet{};
    if (const pc::FileOutcome loaded = display::loadSpriteSheet(pc::Path(argv[1], pc::PathOrigin::kHost), sheet);
        !loaded) {
        std::cerr << "site_icons: cannot read " << argv[1] << ": " << loaded.error().reason() << "\n";
        return 1;
    }
    const fs::path output = argv[2];
    std::error_code made;
    fs::create_directories(output, made);
    const Picture picture = cellPicture(sheet);
    for (const int side : {32, 192, 512}) {
        const fs::path png = output / ("icon-" + std::to_string(side) + ".png");
        if (!writePng(png, picture, side / kSide)) {
            std::cerr << "site_icons: cannot write " << png << "\n";
            return 1;
        }
    }
    if (!writeIco(output / "favicon.ico", output / "icon-32.png", 32)) {
        std::cerr << "site_icons: cannot write " << output / "favicon.ico" << "\n";
        return 1;
    }
    return 0;
}
