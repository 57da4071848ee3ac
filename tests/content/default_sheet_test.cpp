// The default sprite sheet as shipped: its size, that every sprite is drawn,
// that the board editor's frames can be told apart and sit where its layout
// puts them, and that it is exactly what its art source compiles to.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/tools/board_text.h"
#include "content/tools/sheet_source.h"
#include "display/spritesheet.h"

namespace {

const std::string kContentDir = std::string(QUOBBLE_SOURCE_DIR) + "/content";

// The sheet file's bytes as stored.
const std::string& sheetFile() {
    static const std::string bytes = [] {
        std::string b;
        content::readFileBytes(kContentDir + "/default.pix", b);
        return b;
    }();
    return bytes;
}

// The sheet as both editors hold it after loading.
display::SpriteSheet loadedSheet() {
    display::SpriteSheet sheet{};
    EXPECT_TRUE(display::loadSpriteSheet(kContentDir + "/default.pix", sheet));
    return sheet;
}

std::string frameBytes(const display::SpriteSheet& sheet, int k) {
    const uint8_t* f = display::frameAt(sheet, k);
    return std::string(reinterpret_cast<const char*>(f), display::kFrameBytes);
}

bool frameEmpty(const display::SpriteSheet& sheet, int k) {
    return frameBytes(sheet, k).find_first_not_of('\0') == std::string::npos;
}

// The pixel rectangle of a frame that holds anything; {24, 14, -1, -1} when empty.
struct Extent {
    int left = display::kFrameWidth, top = display::kFrameHeight, right = -1, bottom = -1;
};
Extent extentOf(const display::SpriteSheet& sheet, int k) {
    Extent e;
    const uint8_t* f = display::frameAt(sheet, k);
    for (int y = 0; y < display::kFrameHeight; ++y)
        for (int x = 0; x < display::kFrameWidth; ++x)
            if (f[y * display::kFrameWidth + x]) {
                e.left = std::min(e.left, x), e.right = std::max(e.right, x);
                e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
            }
    return e;
}

TEST(DefaultSheet, IsOneRawSheetOf40320Bytes) {
    EXPECT_EQ(sheetFile().size(), 40320u);
}

TEST(DefaultSheet, EverySpriteOfTheTableIsDrawnAndFrame119IsEmpty) {
    const display::SpriteSheet sheet = loadedSheet();
    for (const display::SpriteEntry& sprite : display::spriteTable)
        for (int f = sprite.firstFrame; f < sprite.firstFrame + sprite.frameCount; ++f)
            EXPECT_FALSE(frameEmpty(sheet, f)) << "frame " << f << " of \"" << sprite.name << "\"";
    EXPECT_TRUE(frameEmpty(sheet, 119));
}

TEST(DefaultSheet, UsesNoBlackThatLoadingWouldTurnTransparent) {
    const std::string& bytes = sheetFile();
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<uint8_t>(bytes[i]);
        EXPECT_TRUE(b == 0 || !display::loadRuleClears(b))
            << "byte " << int(b) << " in frame " << i / display::kFrameBytes << " at x " << i % 24 << ", y "
            << (i % display::kFrameBytes) / 24;
    }
}

TEST(DefaultSheet, FramesTheBoardEditorDrawsAreAllDifferent) {
    const display::SpriteSheet sheet = loadedSheet();
    const int frames[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 46, 47, 48, 49, 50};
    for (size_t i = 0; i < std::size(frames); ++i)
        for (size_t j = i + 1; j < std::size(frames); ++j)
            EXPECT_NE(frameBytes(sheet, frames[i]), frameBytes(sheet, frames[j]))
                << "frames " << frames[i] << " and " << frames[j];
}

// A value is drawn 6 right of and 4 below its pad's corner: whatever lies
// beyond column 17 or row 9 of a value frame would spill off the pad.
TEST(DefaultSheet, ValuesLieOnTheirPad) {
    const display::SpriteSheet sheet = loadedSheet();
    for (int v = 1; v <= 9; ++v) {
        Extent e = extentOf(sheet, v);
        EXPECT_LE(e.right, display::kFrameWidth - 1 - 6) << "value " << v;
        EXPECT_LE(e.bottom, display::kFrameHeight - 1 - 4) << "value " << v;
    }
}

// The powerup column stacks its icons 10 rows apart, each covering the
// bottom four rows of the one before: an icon must be whole in rows 0-9.
TEST(DefaultSheet, PowerupsFitTheirColumnPitch) {
    const display::SpriteSheet sheet = loadedSheet();
    for (int p = 1; p <= 5; ++p) EXPECT_LE(extentOf(sheet, 45 + p).bottom, 9) << "powerup " << p;
}

// The value column shows only the marker's left ten columns, as a tab: the
// marker must show something there.
TEST(DefaultSheet, CursorMarkerShowsInTheValueColumnTab) {
    const display::SpriteSheet sheet = loadedSheet();
    EXPECT_LE(extentOf(sheet, 16).left, 9);
}

TEST(DefaultSheet, IsExactlyWhatTheArtCompilesTo) {
    display::SpriteSheet compiled;
    content::CompileResult result = content::compileSheet(kContentDir + "/sprites", compiled);
    ASSERT_TRUE(result.ok) << result.error;
    const std::string& stored = sheetFile();
    ASSERT_EQ(stored.size(), compiled.size());
    for (int k = 0; k < display::kFrameCount; ++k)
        EXPECT_EQ(stored.substr(static_cast<size_t>(k) * display::kFrameBytes, display::kFrameBytes),
                  frameBytes(compiled, k))
            << "frame " << k << " differs: rebuild the target default_sheet";
}

TEST(DefaultSheet, ArtNamesTheSpritesOfTheSpriteTable) {
    display::SpriteSheet compiled;
    content::CompileResult result = content::compileSheet(kContentDir + "/sprites", compiled);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.sprites.size(), display::spriteTable.size());
    for (size_t i = 0; i < result.sprites.size(); ++i) {
        EXPECT_EQ(result.sprites[i].firstFrame, display::spriteTable[i].firstFrame) << "row " << i;
        EXPECT_EQ(result.sprites[i].frameCount, display::spriteTable[i].frameCount) << "row " << i;
        EXPECT_EQ(result.sprites[i].name, display::spriteTable[i].name) << "row " << i;
    }
}

}  // namespace
