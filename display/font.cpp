#include "display/font.h"

#include <cstring>
#include <memory>

#include "display/screen.h"

namespace display {

namespace {

// Made once: the font never changes, and each editor start (each test and
// fuzzing session) asks for it again.
const GlyphTable& romGlyphs() {
    static const GlyphTable table = [] {
        GlyphTable t{};
        for (int i = 0; i < 256; ++i)
            for (int r = 0; r < 8; ++r) {
                const uint8_t b = kRomFont[static_cast<size_t>(i) * 8 + r];
                for (int k = 0; k < 8; ++k) t[i][8 * r + k] = ((b >> (7 - k)) & 1) ? 0xFF : 0;
            }
        return t;
    }();
    return table;
}

// Sets the eight pixels at row to ink where the glyph row has a pixel and
// keeps the others: one word for the row instead of eight selects.
void blendGlyphRow(uint8_t* row, const uint8_t* glyphRow, uint8_t ink) {
    uint64_t mask, pixels;
    std::memcpy(&mask, glyphRow, sizeof mask);
    std::memcpy(&pixels, row, sizeof pixels);
    pixels = (pixels & ~mask) | (mask & (0x0101010101010101u * ink));
    std::memcpy(row, &pixels, sizeof pixels);
}

}  // namespace

Font::Font() : bits(kRomFont) {}

void createFont(Screen& screen) { screen.font().bits = std::make_unique<Font>(); }
void destroyFont(Screen& screen) { screen.font().bits.reset(); }

void initFont(Screen& screen) { screen.font().glyphs = &romGlyphs(); }

void drawChar(Screen& target, int x, int y, uint8_t code, int color) {
    // The glyph's rows and columns that lie on the screen.
    const Clip c = clipBlock(x, y, kCharWidth, kCharHeight);
    if (c.empty()) return;
    const auto ink = static_cast<uint8_t>(color);
    uint8_t* const screen = target.pixels().data();
    const TextFont& font = target.font();
    // Selects rather than branches: glyph pixels are too irregular for a
    // branch predictor.
    if (font.glyphs) {
        const uint8_t* glyph = (*font.glyphs)[code].data();
        if (c.y0 == 0 && c.y1 == 8 && c.x0 == 0 && c.x1 == 8) {
            // The whole glyph on the screen, as nearly every character is.
            uint8_t* const topLeft = screen + static_cast<size_t>(y) * kScreenWidth + x;
            for (int r = 0; r < 8; ++r) blendGlyphRow(topLeft + r * kScreenWidth, glyph + 8 * r, ink);
            return;
        }
        for (int r = c.y0; r < c.y1; ++r) {
            uint8_t* row = screen + static_cast<size_t>(y + r) * kScreenWidth + x;
            for (int k = c.x0; k < c.x1; ++k) row[k] = glyph[8 * r + k] ? ink : row[k];
        }
    } else if (font.bits) {
        for (int r = c.y0; r < c.y1; ++r) {
            uint8_t* row = screen + static_cast<size_t>(y + r) * kScreenWidth + x;
            for (int k = c.x0; k < c.x1; ++k) row[k] = font.bits->pixel(code, r, k) ? ink : row[k];
        }
    }
}

void drawString(Screen& screen, int x, int y, std::string_view text, int color) {
    for (char c : text) {
        // The rest lies beyond the right edge, where nothing is drawn: a
        // typed name can be hundreds of characters long.
        if (x >= kScreenWidth) return;
        drawChar(screen, x, y, static_cast<uint8_t>(c), color);
        x += kCharWidth;
    }
}

void drawCenteredString(Screen& screen, int y, std::string_view text, int color) {
    // Computed in 16 unsigned bits as on the original machine; a text wider
    // than the screen lands far to the right and is clipped away.
    auto width = static_cast<uint16_t>(320u - unsigned{kCharWidth} * static_cast<unsigned>(text.size()));
    drawString(screen, width / 2, y, text, color);
}

}  // namespace display
