// 8 x 8 text from the PC character set: set pixels only, on a fixed grid of
// 8 pixels, no wrapping. The board editor keeps the glyphs as bit patterns
// (the Font); the sprite editor expands them once into one byte per pixel
// (the glyph table). Both draw the same pixels.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace display {

constexpr int kFontBytes = 2048;  // 256 glyphs of 8 rows; bit 7 is the leftmost pixel
// Every character takes an 8 x 8 cell: text is measured in these.
constexpr int kCharWidth = 8;
constexpr int kCharHeight = 8;

// The character set, compiled in.
extern const std::array<uint8_t, kFontBytes> kRomFont;

class Font {
public:
    Font();  // copies the character set
    bool pixel(uint8_t code, int row, int column) const {
        return (bits[static_cast<size_t>(code) * 8 + row] >> (7 - column)) & 1;
    }

private:
    std::array<uint8_t, kFontBytes> bits;
};

// A glyph's 8 x 8 pixels row by row, 0xFF where the glyph has a pixel.
using GlyphBlock = std::array<uint8_t, 64>;
using GlyphTable = std::array<GlyphBlock, 256>;

// What a screen draws its text with: the glyph table once the sprite editor
// asked for it, else the bit patterns while the board editor's graphics
// last, else nothing.
struct TextFont {
    std::unique_ptr<Font> bits;
    const GlyphTable* glyphs = nullptr;
};

class Screen;

// The board editor's font lives from the start of graphics to the return to
// text (see Screen::init / Screen::restoreTextMode).
void createFont(Screen& screen);
void destroyFont(Screen& screen);
// The sprite editor's glyph table, built once for all screens.
void initFont(Screen& screen);

void drawChar(Screen& screen, int x, int y, uint8_t code, int color);
void drawString(Screen& screen, int x, int y, std::string_view text, int color);
// Centred on the 320-pixel row: x = (320 - 8n) / 2.
void drawCenteredString(Screen& screen, int y, std::string_view text, int color);

}  // namespace display
