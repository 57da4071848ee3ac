#include "display/font.h"

#include <memory>

#include "display/screen.h"

namespace display {

namespace {

std::unique_ptr<Font> font;

using GlyphBlock = std::array<uint8_t, 64>;
std::unique_ptr<std::array<GlyphBlock, 256>> glyphTable;

void plot(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
    backBuffer()[static_cast<size_t>(y) * kScreenWidth + x] = static_cast<uint8_t>(colour);
}

}  // namespace

Font::Font() : bits(kRomFont) {}

void createFont() { font = std::make_unique<Font>(); }
void destroyFont() { font.reset(); }

void initFont() {
    glyphTable = std::make_unique<std::array<GlyphBlock, 256>>();
    for (int i = 0; i < 256; ++i)
        for (int r = 0; r < 8; ++r) {
            uint8_t b = kRomFont[static_cast<size_t>(i) * 8 + r];
            for (int k = 0; k < 8; ++k) (*glyphTable)[i][8 * r + k] = (b >> (7 - k)) & 1;
        }
}

void resetGlyphTable() { glyphTable.reset(); }

void drawChar(int x, int y, uint8_t code, int colour) {
    if (glyphTable) {
        const GlyphBlock& g = (*glyphTable)[code];
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
                if (g[8 * r + k]) plot(x + k, y + r, colour);
    } else if (font) {
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
                if (font->pixel(code, r, k)) plot(x + k, y + r, colour);
    }
}

void drawString(int x, int y, std::string_view text, int colour) {
    for (char c : text) {
        drawChar(x, y, static_cast<uint8_t>(c), colour);
        x += 8;
    }
}

void drawCenteredString(int y, std::string_view text, int colour) {
    // Computed in 16 unsigned bits as on the original machine; a text wider
    // than the screen lands far to the right and is clipped away.
    auto width = static_cast<uint16_t>(320u - 8u * static_cast<unsigned>(text.size()));
    drawString(width / 2, y, text, colour);
}

}  // namespace display
