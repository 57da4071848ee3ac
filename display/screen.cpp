#include "display/screen.h"

#include <algorithm>
#include <cstring>

#include "display/font.h"
#include "display/palette.h"

namespace display {

namespace {

BackBuffer buffer{};
ScreenVariant variant = kBoardEditorScreen;

// The part of a width x height block at (x, y) that lies on the screen, as
// offsets into the block.
struct Clip {
    int x0, y0, x1, y1;  // block coordinates, half-open
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Clip clipBlock(int x, int y, int width, int height) {
    Clip c{0, 0, width, height};
    c.x0 = std::max(c.x0, -x);
    c.y0 = std::max(c.y0, -y);
    c.x1 = std::min(c.x1, kScreenWidth - x);
    c.y1 = std::min(c.y1, kScreenHeight - y);
    return c;
}

uint8_t* at(int x, int y) { return buffer.data() + static_cast<size_t>(y) * kScreenWidth + x; }

}  // namespace

bool initScreen(const ScreenVariant& v) {
    variant = v;
    buffer.fill(0);
    std::memset(pc::videoMemory(), 0, kScreenBytes);
    if (!pc::setVideoMode(pc::kModeGraphics)) return false;
    if (variant.paletteAndFontInInit) {
        createFont();
        setPalette();
    }
    return true;
}

void restoreTextMode() {
    pc::setVideoMode(pc::kModeText);
    if (variant.paletteAndFontInInit) destroyFont();
}

BackBuffer& backBuffer() { return buffer; }

void fillRect(int x, int y, int width, int height, int color) {
    Clip c = clipBlock(x, y, width, height);
    if (c.empty()) return;
    for (int r = c.y0; r < c.y1; ++r)
        std::memset(at(x + c.x0, y + r), color & 0xFF, static_cast<size_t>(c.x1 - c.x0));
}

void blitOpaque(int x, int y, const uint8_t* pixels, int width, int height) {
    if (!pixels) return;
    Clip c = clipBlock(x, y, width, height);
    if (c.empty()) return;
    for (int r = c.y0; r < c.y1; ++r)
        std::memcpy(at(x + c.x0, y + r), pixels + static_cast<size_t>(r) * width + c.x0,
                    static_cast<size_t>(c.x1 - c.x0));
}

void blitTransparent(int x, int y, const uint8_t* pixels, int width, int height) {
    if (!pixels) return;
    Clip c = clipBlock(x, y, width, height);
    if (c.empty()) return;
    const int run = c.x1 - c.x0;
    for (int r = c.y0; r < c.y1; ++r) {
        const uint8_t* src = pixels + static_cast<size_t>(r) * width + c.x0;
        uint8_t* dst = at(x + c.x0, y + r);
        // Written as a select so that the compiler can do a row at a time.
        for (int k = 0; k < run; ++k) dst[k] = src[k] != 0 ? src[k] : dst[k];
    }
}

void clearBackBuffer() { buffer.fill(0); }

void presentBackBuffer() {
    std::memcpy(pc::videoMemory(), buffer.data(), kScreenBytes);
    pc::videoMemoryUpdated();
    if (variant.clearAfterPresent) buffer.fill(0);
}

void resetScreen() {
    buffer.fill(0);
    variant = kBoardEditorScreen;
    destroyFont();
    resetGlyphTable();
}

}  // namespace display
