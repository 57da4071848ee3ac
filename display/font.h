// 8 x 8 text from the PC character set: set pixels only, on a fixed grid of
// 8 pixels, no wrapping. The board editor keeps the glyphs as bit patterns
// (the Font); the sprite editor expands them once into one byte per pixel
// (the glyph table). Both draw the same pixels.
#pragma once

#include <array>
#include <cstdint>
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

// The board editor's font lives from the start of graphics to the return to
// text (see initScreen / restoreTextMode).
void createFont();
void destroyFont();
// The sprite editor's glyph table, built once.
void initFont();
void resetGlyphTable();

void drawChar(int x, int y, uint8_t code, int color);
void drawString(int x, int y, std::string_view text, int color);
// Centred on the 320-pixel row: x = (320 - 8n) / 2.
void drawCenteredString(int y, std::string_view text, int color);

}  // namespace display
