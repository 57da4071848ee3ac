#include "spriteedit/editor_screen.h"

#include <array>

#include "display/font.h"
#include "display/input.h"
#include "display/screen.h"

namespace spriteedit {

using display::kCharWidth;

namespace {

constexpr int kZoomWidth = display::kFrameWidth * kZoomPitch;    // 96: x 0..95
constexpr int kZoomHeight = display::kFrameHeight * kZoomPitch;  // 56: y 0..55
constexpr int kPaletteWidth = kPaletteColumns * kPaletteCellWidth;
constexpr int kPaletteHeight = kPaletteRows * kPaletteCellHeight;

constexpr int kStripY = 55;
constexpr int kStripPitch = display::kFrameWidth + 1;

constexpr int kSwatchY = 164;
constexpr int kSwatchWidth = 48;
constexpr int kSwatchHeight = 5;

constexpr int kTextY = 190;
// The frame counter, "Frame 2 of 4", at the right of the status line.
constexpr int kFrameWordX = 223, kFrameNumberX = 271, kOfWordX = 287, kFrameCountX = 310;
constexpr int kModeLineX = 20;
constexpr int kModeLineY = 160;

constexpr int kHelpX = 30;
constexpr int kHelpY = 30;
constexpr int kHelpWidth = 260;
constexpr int kHelpHeight = 60;
constexpr int kHelpLineHeight = 10;
constexpr std::array<std::string_view, 7> kHelpLines = {
    "? - Help        |C   - Copy       ",
    "Q - Quit        |P   - Paste      ",
    "+ - Next Frame  |Spc - Change Mode",
    "- - Previous Frm|S   - Save File  ",
    "PU- Next Pixlet |A   - Save As    ",
    "PD- Previous Pix|L   - Load File  ",
    "                |N   - New File   ",
};

static_assert(kZoomWidth <= display::kScreenWidth && kZoomHeight <= display::kScreenHeight,
              "the magnified frame is written without clipping");

void drawSpriteName(const SpriteDocument& doc) {
    display::drawString(0, kTextY, display::spriteTable[doc.spriteIndex].name, kStatusColor);
}

void drawFrameCounter(const SpriteDocument& doc) {
    const int count = display::spriteTable[doc.spriteIndex].frameCount;
    if (count <= 1) return;
    display::drawString(kFrameWordX, kTextY, "Frame", kStatusColor);
    display::drawChar(kFrameNumberX, kTextY, static_cast<uint8_t>('1' + doc.frameInSprite), kStatusColor);
    display::drawString(kOfWordX, kTextY, "of", kStatusColor);
    display::drawChar(kFrameCountX, kTextY, static_cast<uint8_t>('0' + count), kStatusColor);
}

void drawModeLine(const SpriteDocument& doc) {
    if (doc.mode == ChangeColor)
        display::drawString(kModeLineX, kModeLineY, "Change Color Mode", kStatusColor);
    else if (doc.mode == GetColor)
        display::drawString(kModeLineX, kModeLineY, "Get Color Mode", kStatusColor);
}

}  // namespace

int paletteIndexAt(int x, int y) {
    if (x < kPaletteX || x >= kPaletteX + kPaletteWidth || y < 0 || y >= kPaletteHeight) return -1;
    return (x - kPaletteX) / kPaletteCellWidth + kPaletteColumns * (y / kPaletteCellHeight);
}

int zoomedPixelAt(int x, int y) {
    if (x < 0 || x >= kZoomWidth || y < 0 || y >= kZoomHeight) return -1;
    return display::kFrameWidth * (y / kZoomPitch) + x / kZoomPitch;
}

void drawPalette(const SpriteDocument& doc) {
    // The grid never changes: its picture is made once and copied on every
    // redraw, rather than filled again cell by cell.
    using GridPicture = std::array<uint8_t, kPaletteWidth * kPaletteHeight>;
    static const GridPicture grid = [] {
        GridPicture picture{};
        for (int y = 0; y < kPaletteHeight; ++y)
            for (int x = 0; x < kPaletteWidth; ++x)
                picture[static_cast<size_t>(y * kPaletteWidth + x)] =
                    static_cast<uint8_t>(paletteIndexAt(kPaletteX + x, y));
        return picture;
    }();
    display::blitOpaque(kPaletteX, 0, grid.data(), kPaletteWidth, kPaletteHeight);
    display::fillRect(kPaletteX, kSwatchY, kSwatchWidth, kSwatchHeight, doc.leftColor);
    display::fillRect(kPaletteX + kSwatchWidth, kSwatchY, kSwatchWidth, kSwatchHeight, doc.rightColor);
}

void drawZoomedFrame(const SpriteDocument& doc, int frame) {
    const uint8_t* pixels = display::frameAt(doc.frames, frame);
    if (!pixels) return;
    // Each pixel a 3 x 3 block of its colour; a transparent one (0) a black
    // block with a dot of the status colour in its middle. The gaps between
    // blocks keep what lies below. Written a screen row at a time and without
    // branches: these are most of the screen's pixels, too many for a fill
    // each, and transparent and coloured pixels alternate too irregularly
    // for a branch predictor.
    constexpr int kMiddle = kZoomBlock / 2;
    uint8_t* screen = display::backBuffer().data();
    for (int r = 0; r < display::kFrameHeight; ++r) {
        const uint8_t* source = pixels + display::kFrameWidth * r;
        for (int line = 0; line < kZoomBlock; ++line) {
            const int dot = line == kMiddle ? kStatusColor : 0;
            uint8_t* block = screen + static_cast<size_t>(kZoomPitch * r + line) * display::kScreenWidth;
            for (int k = 0; k < display::kFrameWidth; ++k, block += kZoomPitch) {
                const uint8_t v = source[k];
                for (int j = 0; j < kZoomBlock; ++j) block[j] = v;
                block[kMiddle] = static_cast<uint8_t>(v | (dot & -static_cast<int>(v == 0)));
            }
        }
    }
}

void drawFrameStrip(const SpriteDocument& doc, int sprite) {
    const display::SpriteEntry& entry = display::spriteTable[sprite];
    // Pixel for pixel at 1:1, transparent pixels in their own value 0: one
    // opaque copy per frame gives exactly the picture of single-pixel fills.
    for (int i = 0; i < entry.frameCount; ++i)
        display::blitOpaque(kStripPitch * i, kStripY, display::frameAt(doc.frames, entry.firstFrame + i),
                            display::kFrameWidth, display::kFrameHeight);
}

void drawScreen(const SpriteDocument& doc) {
    drawPalette(doc);
    drawSpriteName(doc);
    drawZoomedFrame(doc, doc.frameIndex);
    drawFrameStrip(doc, doc.spriteIndex);
    drawFrameCounter(doc);
    drawModeLine(doc);
}

void showHelp(const SpriteDocument& doc) {
    hidePointer();
    drawScreen(doc);
    display::fillRect(kHelpX, kHelpY, kHelpWidth, kHelpHeight, display::kBoxBackground);
    // The lines are wider than the box and the last one stands below it:
    // the help box has always looked like this.
    for (size_t i = 0; i < kHelpLines.size(); ++i)
        display::drawString(kHelpX, kHelpY + kHelpLineHeight * static_cast<int>(i), kHelpLines[i], display::kBoxText);
    display::presentBackBuffer();
    showPointer();
}

void fillBoxBar(int x, int y, int characters) {
    display::fillRect(x, y, kCharWidth * characters, display::kCharHeight, display::kBoxBackground);
}

void hidePointer() {
    if (display::mousePresent) display::hideMouse();
}

void showPointer() {
    if (display::mousePresent) display::showMouse();
}

void redrawNow(const SpriteDocument& doc) {
    hidePointer();
    drawScreen(doc);
    display::presentBackBuffer();
    showPointer();
}

}  // namespace spriteedit
