/*
 * Tests the glyph and string drawing of the font code on a fresh screen for each test, from
 * ScreenFixture. The embedded character set must match the project's 8x8 font file byte for byte.
 * Glyph pixels must follow that data with the high bit leftmost, and the font set up by createFont
 * must draw the same pixels as the one set up by initFont. Strings must advance eight pixels a
 * character, leave clear pixels untouched, centre on 320 columns, and clip at the screen edges
 * without wrapping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "display/font.h"
#include "display/screen.h"
#include "pc/headless/headless_backend.h"
#include "tests/display/screen_fixture.h"

using namespace display;

namespace {

class FontTest : public ScreenFixture {
protected:
    // Columns that hold at least one pixel of the colour.
    std::pair<int, int> inkColumns(int color) const {
        // The starting values are {320, -1}, and they come back unchanged when no pixel has the
        // colour, so callers test hi == -1 for an empty screen.
        int lo = 320, hi = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (px(x, y) == color) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return {lo, hi};
    }
};

TEST_F(FontTest, EmbeddedCharacterSetIsTheProjectsCopy) {
    std::ifstream in(QUOBBLE_SOURCE_DIR "/display/data/pc-font-8x8.bin", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 2048 bytes is 256 characters of 8 one-byte rows, the layout behind the 'A' * 8 + r indexing
    // below.
    ASSERT_EQ(bytes.size(), 2048u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), kRomFont.begin()));
}

TEST_F(FontTest, GlyphPixelsFollowTheBitsLeftmostFirst) {
    createFont(screen);
    drawChar(screen, 10, 20, 'A', 63);
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k) {
            // Bit 7 - k is column k, so a row byte of 0x80 would light only the cell's leftmost
            // pixel.
            bool set = (kRomFont['A' * 8 + r] >> (7 - k)) & 1;
            EXPECT_EQ(px(10 + k, 20 + r), set ? 63 : 0) << r << "," << k;
        }
}

TEST_F(FontTest, BothFontFormsDrawTheSamePixels) {
    std::string all;
    // The 255 characters 1 to 255 go in lines of 40, which makes 7 lines (the last one holding
    // 15), 9 pixels apart.
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    BackBuffer viaBits, viaTable;
    createFont(screen);
    for (size_t line = 0; line * 40 < all.size(); ++line)
        drawString(screen, 0, static_cast<int>(line) * 9, all.substr(line * 40, 40), 63);
    viaBits = screen.pixels();
    destroyFont(screen);
    screen.clear();
    initFont(screen);
    for (size_t line = 0; line * 40 < all.size(); ++line)
        drawString(screen, 0, static_cast<int>(line) * 9, all.substr(line * 40, 40), 63);
    viaTable = screen.pixels();
    EXPECT_TRUE(viaBits == viaTable);
    // The ink count guards against both forms drawing nothing and so comparing equal.
    EXPECT_GT(std::count(viaBits.begin(), viaBits.end(), 63), 1000);
}

TEST_F(FontTest, ClearGlyphPixelsKeepWhatIsBelow) {
    createFont(screen);
    // The 48x8 box lies exactly under the six characters of "Saved.".
    screen.fillRect(20, 20, 8 * 6, 8, 75);
    drawString(screen, 20, 20, "Saved.", 63);
    int box = 0, ink = 0;
    for (int y = 20; y < 28; ++y)
        for (int x = 20; x < 68; ++x) (px(x, y) == 75 ? box : ink) += 1;
    EXPECT_GT(box, 0);
    EXPECT_GT(ink, 0);
    // 8 * 48 = 384, so every pixel is box or ink and no clear glyph pixel turned black.
    EXPECT_EQ(box + ink, 8 * 48);
}

TEST_F(FontTest, StringsAdvanceEightPixelsAndSpaceDrawsNothing) {
    createFont(screen);
    drawString(screen, 5, 5, "", 63);
    drawString(screen, 5, 5, "    ", 63);
    EXPECT_EQ(inkColumns(63).second, -1);
    drawString(screen, 16, 30, "MM", 63);
    auto [lo, hi] = inkColumns(63);
    EXPECT_GE(lo, 16);
    // "MM" at x = 16 spans columns 16 to 31.
    EXPECT_LE(hi, 16 + 15);
    EXPECT_GE(hi, 24);  // the second character starts 8 pixels on
}

TEST_F(FontTest, CenteredStringPositions) {
    createFont(screen);
    struct Case {
        size_t length;
        int x;
    };
    // The x values are (320 - 8 * length) / 2; for example, 20 characters give (320 - 160) / 2 =
    // 80 and 1 character gives 156.
    for (Case c : {Case{20, 80}, Case{12, 112}, Case{40, 0}, Case{1, 156}}) {
        screen.clear();
        // '\xDB' is the solid block: its ink spans the whole character cell.
        drawCenteredString(screen, 50, std::string(c.length, '\xDB'), 63);
        auto [lo, hi] = inkColumns(63);
        EXPECT_EQ(lo, c.x) << c.length << " characters";
        EXPECT_EQ(hi, c.x + 8 * static_cast<int>(c.length) - 1);
    }
}

TEST_F(FontTest, TextPastTheEdgesIsClipped) {
    createFont(screen);
    // The first block covers 316..319 x 196..199, and the second starts at x = 324, wholly off
    // screen.
    drawString(screen, 316, 196, "\xDB\xDB", 63);
    EXPECT_EQ(px(319, 199), 63);
    EXPECT_EQ(px(0, 197), 0);  // nothing wrapped onto the next row
    // Only the cell's bottom-right 4x4 quarter, columns and rows 0 to 3, lands on screen.
    drawString(screen, -4, -4, "\xDB", 63);
    EXPECT_EQ(px(0, 0), 63);
    EXPECT_EQ(px(3, 3), 63);
    EXPECT_EQ(px(4, 0), 0);
}

}  // namespace
