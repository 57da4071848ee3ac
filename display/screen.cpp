#include "display/screen.h"

#include <cstring>

#include "display/font.h"
#include "display/palette.h"

namespace display {

namespace {

BackBuffer buffer{};
ScreenVariant variant = kBoardEditorScreen;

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
