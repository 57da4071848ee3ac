// Pictures of the sprite sheet for looking at the art.
//   preview_sheet sheet <sheet.pix> <out.png> [scale [first last]]
//     frames first..last (all 120 by default) in rows of ten, numbered,
//     transparency as a checker
//   preview_sheet board <sheet.pix> <out.png> [board-file [top-line [cursor-column cursor-line [brush]]]]
//     the board editor's zoomed-in screen: five rows of the board from
//     top-line (0 = the file's first line), the powerup and value columns,
//     the cursor marker; without a board file a built-in sampler is shown

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/tools/board_preview.h"
#include "content/tools/board_text.h"
#include "content/tools/sheet_source.h"
#include "display/palette.h"
#include "display/screen.h"
#include "pc/headless/png_writer.h"

namespace {

using content::kFrameBytes;
using content::kFrameHeight;
using content::kFrameWidth;

using Rgb = pc::Rgb8;

// A palette index turned into 8-bit RGB for the PNG.
Rgb paletteRgb(int index) { return pc::toRgb8(display::paletteColor(index)); }

// An RGB picture, three bytes per pixel row by row, filled with one colour when created.
struct Image {
    int width, height;
    std::vector<uint8_t> rgb;
    Image(int w, int h, Rgb fill) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {
        for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = fill.red, rgb[i + 1] = fill.green, rgb[i + 2] = fill.blue;
    }
    void put(int x, int y, Rgb c) {
        // Points outside the picture are dropped, so blocks and digits at the edges are clipped
        // rather than written out of range.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        size_t i = (static_cast<size_t>(y) * width + x) * 3;
        rgb[i] = c.red, rgb[i + 1] = c.green, rgb[i + 2] = c.blue;
    }
    void block(int x, int y, int size, Rgb c) {
        for (int dy = 0; dy < size; ++dy)
            for (int dx = 0; dx < size; ++dx) put(x + dx, y + dy, c);
    }
};

bool writePng(const std::string& path, const Image& image) {
    return pc::writeRgbPng(path, image.width, image.height, image.rgb);
}

// 3 x 5 digits for frame numbers.
constexpr std::array<uint16_t, 10> kDigits = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9,
                                              0x79CF, 0x79EF, 0x7292, 0x7BEF, 0x7BCF};

// Draws the decimal digits left to right. Each glyph is 3 x 5 cells of scale pixels, and bit 14 -
// (row * 3 + col) of its entry lights a cell. The next digit starts 4 * scale further right, which
// leaves one empty column between digits.
void drawNumber(Image& image, int x, int y, int number, int scale, Rgb color) {
    std::string text = std::to_string(number);
    for (char ch : text) {
        uint16_t bits = kDigits[ch - '0'];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (bits & (1 << (14 - (row * 3 + col)))) image.block(x + col * scale, y + row * scale, scale, color);
        x += 4 * scale;
    }
}

// Applies the editors' load rule after reading, so the pictures show the colours the editors would
// show. A file whose size differs from the sheet is refused.
bool loadSheet(const std::string& path, content::Sheet& sheet) {
    std::string bytes;
    if (!content::readFileBytes(path, bytes) || bytes.size() != sheet.size()) return false;
    std::copy(bytes.begin(), bytes.end(), sheet.begin());
    display::applyLoadRule(sheet.data(), sheet.size());
    return true;
}

int sheetPicture(const content::Sheet& sheet, const std::string& out, int scale, int first, int last) {
    constexpr int kPerRow = 10;
    // Returns 2, as for a usage error, when the scale or the frame range is bad; no file is
    // written then.
    if (scale < 1 || first < 0 || last >= content::kFrameCount || first > last) return 2;
    const int count = last - first + 1;
    const int columns = count < kPerRow ? count : kPerRow;
    // Example at scale 4: cellW = 24 * 4 + 8 = 104 and cellH = 14 * 4 + 18 = 74. The number sits
    // in the 12 pixels above the frame (5 rows at digit scale 2), and 6 pixels are left below.
    const int cellW = kFrameWidth * scale + 8, cellH = kFrameHeight * scale + 6 * 2 + 6;
    // Rows are the count rounded up to tens: frames 0..119 give 10 columns and 12 rows. The extra
    // 8 pixels match the 8-pixel offset of x0 and y0.
    Image image(columns * cellW + 8, ((count + kPerRow - 1) / kPerRow) * cellH + 8, {24, 24, 28});
    for (int f = first; f <= last; ++f) {
        int x0 = 8 + ((f - first) % kPerRow) * cellW, y0 = 8 + ((f - first) / kPerRow) * cellH;
        drawNumber(image, x0, y0, f, 2, {200, 200, 200});
        int fy = y0 + 12;
        for (int y = 0; y < kFrameHeight; ++y)
            for (int x = 0; x < kFrameWidth; ++x) {
                uint8_t v = sheet[static_cast<size_t>(f) * kFrameBytes + y * kFrameWidth + x];
                // Index 0 is drawn as a checker of two greys that alternates per sprite pixel; any
                // other index is drawn in its palette colour.
                Rgb c = v ? paletteRgb(v) : (((x + y) & 1) ? Rgb{52, 52, 60} : Rgb{40, 40, 46});
                image.block(x0 + x * scale, fy + y * scale, scale, c);
            }
    }
    return writePng(out, image) ? 0 : 1;
}

// The screen's picture, every pixel scale x scale pixels large.
Image screenPicture(const display::Screen& screen, int scale) {
    // The back buffer holds one palette index per pixel, row by row, kScreenWidth to a row.
    const display::BackBuffer& pixels = screen.pixels();
    Image image(display::kScreenWidth * scale, display::kScreenHeight * scale, {0, 0, 0});
    for (int y = 0; y < display::kScreenHeight; ++y)
        for (int x = 0; x < display::kScreenWidth; ++x)
            image.block(x * scale, y * scale, scale, paletteRgb(pixels[static_cast<size_t>(y) * display::kScreenWidth + x]));
    return image;
}

// Every combination the editor can show, five rows of seven cells.
const char* const kSampler =
    "1 0 0  2 0 0  3 0 0  4 0 0  5 0 0  6 0 0  7 0 0\r\n"
    "1 8 0  2 8 0  3 8 0  4 8 0  5 8 0  6 8 0  7 8 0\r\n"
    "8 0 0  9 0 0  8 8 0  9 8 0  0 0 0  1 0 0  0 0 0\r\n"
    "1 0 1  2 0 2  3 0 3  4 0 4  5 0 5  8 0 3  9 0 1\r\n"
    "6 8 1  7 8 2  1 8 3  2 8 4  3 8 5  0 0 0  4 8 2";

int boardPicture(const content::Sheet& sheet, const std::string& out, int argc, char** argv) {
    std::string text = kSampler;
    // Without argv[4] the built-in sampler is drawn.
    if (argc > 4 && !content::readFileBytes(argv[4], text)) {
        std::fprintf(stderr, "preview_sheet: cannot read %s\n", argv[4]);
        return 1;
    }
    const int top = argc > 5 ? std::atoi(argv[5]) : 0;
    const content::BoardPreviewView window{top, argc > 6 ? std::atoi(argv[6]) : 2, argc > 7 ? std::atoi(argv[7]) : top + 3,
                                           argc > 8 ? std::atoi(argv[8]) : 3};
    std::string error;
    const auto screen = std::make_unique<display::Screen>();
    if (!content::drawBoardPreview(text, window, sheet, *screen, error)) {
        std::fprintf(stderr, "preview_sheet: %s\n", error.c_str());
        return 1;
    }
    // Each screen pixel becomes a 4 x 4 block of the PNG.
    return writePng(out, screenPicture(*screen, 4)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Below four arguments there is no mode, sheet or output, so the usage text is printed and 2
    // returned.
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: preview_sheet sheet <sheet.pix> <out.png> [scale [first last]]\n"
                     "       preview_sheet board <sheet.pix> <out.png> [board [top [cursor-col cursor-line [brush]]]]\n");
        return 2;
    }
    content::Sheet sheet;
    // The sheet is loaded before the mode is looked at, so an unreadable sheet is reported even
    // when the mode is unknown.
    if (!loadSheet(argv[2], sheet)) {
        std::fprintf(stderr, "preview_sheet: %s is not a 40320-byte sheet\n", argv[2]);
        return 1;
    }
    std::string mode = argv[1];
    // The scale defaults to 4. First and last are read only when both are given (argc > 6), so a
    // lone first argument is ignored and all frames are drawn.
    if (mode == "sheet")
        return sheetPicture(sheet, argv[3], argc > 4 ? std::atoi(argv[4]) : 4, argc > 6 ? std::atoi(argv[5]) : 0,
                            argc > 6 ? std::atoi(argv[6]) : content::kFrameCount - 1);
    if (mode == "board") return boardPicture(sheet, argv[3], argc, argv);
    std::fprintf(stderr, "preview_sheet: unknown mode %s\n", mode.c_str());
    return 2;
}
