#include "spriteedit/editor_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "display/font.h"
#include "display/input.h"
#include "display/screen.h"
#include "spriteedit/sprite_mouse.h"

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

// The tool line lies in the empty rows between the mode line and the sprite
// name; "Mirror" stands clear of the longest tool name.
constexpr int kToolLineX = kModeLineX;
constexpr int kToolLineY = 175;
constexpr int kMirrorX = kToolLineX + kCharWidth * 18;
static_assert(kToolLineY >= kModeLineY + display::kCharHeight + 4 && kToolLineY + display::kCharHeight + 4 <= kTextY &&
                  kMirrorX + 6 * kCharWidth <= display::kScreenWidth,
              "the tool line keeps clear of the mode line and the sprite name");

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

// The keys of the animation tools, the history and the drawing tools,
// which the help box does not list; a box of its own, all of it inside.
constexpr int kMoreKeysX = 30;
constexpr int kMoreKeysY = 30;
constexpr int kMoreKeysMargin = 4;
constexpr std::array<std::string_view, 12> kMoreKeysLines = {
    "F1  - These keys",
    "V   - Play / Stop preview",
    "[ ] - Slower / Faster preview",
    "O   - Onion skin On / Off",
    "H   - Mirror frame",
    "U   - Turn frame upside down",
    "Arrows - Move frame (wraps)",
    "^Z ^Y - Undo / Redo",
    "T   - Next drawing tool",
    "M   - Mirror paint On / Off",
    "X   - Swap the two colours",
    "Wheel - Next / Previous frame",
};

// The rate, "8 fps", beside the preview, level with its middle.
constexpr int kRateX = kPreviewX + kPreviewWidth + 8;
constexpr int kRateY = kPreviewY + (kPreviewHeight - display::kCharHeight) / 2;

static_assert(kZoomWidth <= display::kScreenWidth && kZoomHeight <= display::kScreenHeight,
              "the magnified frame is written without clipping");
static_assert(kPreviewY >= kStripY + display::kFrameHeight && kPreviewY + kPreviewHeight <= kModeLineY &&
                  kRateX + 6 * kCharWidth <= kPaletteX,
              "the preview and its rate lie in the free area below the frame strip");

void drawSpriteName(display::Screen& screen, const SpriteDocument& doc) {
    display::drawString(screen, 0, kTextY, display::spriteTable[doc.spriteIndex].name, kStatusColor);
}

void drawFrameCounter(display::Screen& screen, const SpriteDocument& doc) {
    const int count = display::spriteTable[doc.spriteIndex].frameCount;
    if (count <= 1) return;
    display::drawString(screen, kFrameWordX, kTextY, "Frame", kStatusColor);
    display::drawChar(screen, kFrameNumberX, kTextY, static_cast<uint8_t>('1' + doc.frameInSprite), kStatusColor);
    display::drawString(screen, kOfWordX, kTextY, "of", kStatusColor);
    display::drawChar(screen, kFrameCountX, kTextY, static_cast<uint8_t>('0' + count), kStatusColor);
}

void drawModeLine(display::Screen& screen, const SpriteDocument& doc) {
    if (doc.mode == ChangeColor)
        display::drawString(screen, kModeLineX, kModeLineY, "Change Color Mode", kStatusColor);
    else if (doc.mode == GetColor)
        display::drawString(screen, kModeLineX, kModeLineY, "Get Color Mode", kStatusColor);
}

// The tool and mirror painting, below the mode line, only while they are
// other than the pen alone.
void drawToolLine(display::Screen& screen, const SpriteDocument& doc) {
    if (!doc.tools.shown()) return;
    display::drawString(screen, kToolLineX, kToolLineY, toolName(doc.tools.tool), kStatusColor);
    if (doc.tools.mirror) display::drawString(screen, kMirrorX, kToolLineY, "Mirror", kStatusColor);
}

// The previous frame of the current sprite shows under each transparent
// pixel as a small cross of its colour: the painted pixels are whole
// squares, a transparent pixel over a transparent one keeps its dot.
void drawOnionSkin(display::Screen& screen, const SpriteDocument& doc, int frame, const uint8_t* pixels) {
    const display::SpriteEntry& sprite = display::spriteTable[doc.spriteIndex];
    const int inSprite = frame - sprite.firstFrame;
    if (inSprite < 0 || inSprite >= sprite.frameCount) return;
    const int previous = sprite.firstFrame + (inSprite + sprite.frameCount - 1) % sprite.frameCount;
    const uint8_t* under = display::frameAt(doc.frames, previous);
    for (int r = 0; r < display::kFrameHeight; ++r)
        for (int k = 0; k < display::kFrameWidth; ++k) {
            const int i = display::kFrameWidth * r + k;
            if (pixels[i] != 0 || under[i] == 0) continue;
            const int x = kZoomPitch * k, y = kZoomPitch * r;
            screen.fillRect(x + 1, y, 1, kZoomBlock, under[i]);
            screen.fillRect(x, y + 1, kZoomBlock, 1, under[i]);
        }
}

// The preview's frame alone: the area presentRect updates.
void drawPreviewFrame(display::Screen& screen, const SpriteDocument& doc) {
    const display::SpriteEntry& sprite = display::spriteTable[doc.spriteIndex];
    // Like the strip, transparent pixels in their own value 0.
    const uint8_t* pixels =
        display::frameAt(doc.frames, sprite.firstFrame + doc.animation.frame % sprite.frameCount);
    uint8_t* buffer = screen.pixels().data();
    for (int r = 0; r < display::kFrameHeight; ++r) {
        // Each frame row magnified once, then copied to the rows below it.
        uint8_t* row = buffer + static_cast<size_t>(kPreviewY + kPreviewScale * r) * display::kScreenWidth + kPreviewX;
        const uint8_t* source = pixels + display::kFrameWidth * r;
        for (int k = 0; k < display::kFrameWidth; ++k)
            std::fill_n(row + kPreviewScale * k, kPreviewScale, source[k]);
        for (int line = 1; line < kPreviewScale; ++line)
            std::copy_n(row, kPreviewWidth, row + static_cast<size_t>(line) * display::kScreenWidth);
    }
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

void drawPalette(display::Screen& screen, const SpriteDocument& doc) {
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
    screen.blitOpaque(kPaletteX, 0, grid.data(), kPaletteWidth, kPaletteHeight);
    screen.fillRect(kPaletteX, kSwatchY, kSwatchWidth, kSwatchHeight, doc.leftColor);
    screen.fillRect(kPaletteX + kSwatchWidth, kSwatchY, kSwatchWidth, kSwatchHeight, doc.rightColor);
}

void drawZoomedFrame(display::Screen& screen, const SpriteDocument& doc, int frame) {
    const uint8_t* pixels = display::frameAt(doc.frames, frame);
    if (!pixels) return;
    // A shape being drawn shows in the current frame, never in the sheet.
    display::Frame preview;
    if (doc.tools.gesture.active && frame == doc.frameIndex) {
        previewFrame(doc, preview);
        pixels = preview.data();
    }
    // Each pixel a 3 x 3 block of its colour; a transparent one (0) a black
    // block with a dot of the status colour in its middle. The gaps between
    // blocks keep what lies below. Written a screen row at a time and without
    // branches: these are most of the screen's pixels, too many for a fill
    // each, and transparent and coloured pixels alternate too irregularly
    // for a branch predictor.
    constexpr int kMiddle = kZoomBlock / 2;
    uint8_t* buffer = screen.pixels().data();
    for (int r = 0; r < display::kFrameHeight; ++r) {
        const uint8_t* source = pixels + display::kFrameWidth * r;
        for (int line = 0; line < kZoomBlock; ++line) {
            const int dot = line == kMiddle ? kStatusColor : 0;
            uint8_t* block = buffer + static_cast<size_t>(kZoomPitch * r + line) * display::kScreenWidth;
            for (int k = 0; k < display::kFrameWidth; ++k, block += kZoomPitch) {
                const uint8_t v = source[k];
                for (int j = 0; j < kZoomBlock; ++j) block[j] = v;
                block[kMiddle] = static_cast<uint8_t>(v | (dot & -static_cast<int>(v == 0)));
            }
        }
    }
    if (doc.animation.onionSkin) drawOnionSkin(screen, doc, frame, pixels);
}

void drawFrameStrip(display::Screen& screen, const SpriteDocument& doc, int sprite) {
    const display::SpriteEntry& entry = display::spriteTable[sprite];
    // Pixel for pixel at 1:1, transparent pixels in their own value 0: one
    // opaque copy per frame gives exactly the picture of single-pixel fills.
    for (int i = 0; i < entry.frameCount; ++i)
        screen.blitOpaque(kStripPitch * i, kStripY, display::frameAt(doc.frames, entry.firstFrame + i),
                          display::kFrameWidth, display::kFrameHeight);
}

void drawPreview(display::Screen& screen, const SpriteDocument& doc) {
    if (!doc.animation.playing) return;
    drawPreviewFrame(screen, doc);
    display::drawString(screen, kRateX, kRateY, std::to_string(doc.animation.fps) + " fps", kStatusColor);
}

void drawScreen(display::Screen& screen, const SpriteDocument& doc) {
    drawPalette(screen, doc);
    drawSpriteName(screen, doc);
    drawZoomedFrame(screen, doc, doc.frameIndex);
    drawFrameStrip(screen, doc, doc.spriteIndex);
    drawFrameCounter(screen, doc);
    drawModeLine(screen, doc);
    drawPreview(screen, doc);
    drawToolLine(screen, doc);
}

void showHelp(display::Screen& screen, const SpriteDocument& doc) {
    hidePointer();
    drawScreen(screen, doc);
    screen.fillRect(kHelpX, kHelpY, kHelpWidth, kHelpHeight, display::kBoxBackground);
    // The lines are wider than the box and the last one stands below it:
    // the help box has always looked like this.
    for (size_t i = 0; i < kHelpLines.size(); ++i)
        display::drawString(screen, kHelpX, kHelpY + kHelpLineHeight * static_cast<int>(i), kHelpLines[i],
                            display::kBoxText);
    screen.present();
    showPointer();
}

void showMoreKeys(display::Screen& screen, const SpriteDocument& doc) {
    hidePointer();
    drawScreen(screen, doc);
    size_t longest = 0;
    for (std::string_view line : kMoreKeysLines) longest = std::max(longest, line.size());
    const int width = kCharWidth * static_cast<int>(longest) + 2 * kMoreKeysMargin;
    const int height = kHelpLineHeight * static_cast<int>(kMoreKeysLines.size()) + 2 * kMoreKeysMargin -
                       (kHelpLineHeight - display::kCharHeight);
    screen.fillRect(kMoreKeysX, kMoreKeysY, width, height, display::kBoxBackground);
    for (size_t i = 0; i < kMoreKeysLines.size(); ++i)
        display::drawString(screen, kMoreKeysX + kMoreKeysMargin,
                            kMoreKeysY + kMoreKeysMargin + kHelpLineHeight * static_cast<int>(i), kMoreKeysLines[i],
                            display::kBoxText);
    screen.present();
    showPointer();
}

void fillBoxBar(display::Screen& screen, int x, int y, int characters) {
    screen.fillRect(x, y, kCharWidth * characters, display::kCharHeight, display::kBoxBackground);
}

void hidePointer() {
    if (display::mousePresent) display::hideMouse();
}

void showPointer() {
    if (display::mousePresent) display::showMouse();
}

void redrawNow(display::Screen& screen, SpriteDocument& doc) {
    hidePointer();
    drawScreen(screen, doc);
    screen.present();
    showPointer();
    AnimationView& view = doc.animation;
    view.drawnFrame = view.playing ? view.frame : -1;
    view.plainPicture = screen.presentCount();
}

void redrawPreviewWhenDue(display::Screen& screen, SpriteDocument& doc) {
    AnimationView& view = doc.animation;
    if (!view.playing || view.frame == view.drawnFrame || screen.presentCount() != view.plainPicture) return;
    hidePointer();
    drawPreviewFrame(screen, doc);
    screen.presentRect(kPreviewX, kPreviewY, kPreviewWidth, kPreviewHeight);
    showPointer();
    view.drawnFrame = view.frame;
    view.plainPicture = screen.presentCount();
}

}  // namespace spriteedit
