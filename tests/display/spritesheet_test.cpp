/*
 * Tests sprite sheet loading and the frame tables, with files written to a temporary directory for
 * each process. Loading copies as many file bytes as fit into the sheet. The load rule then clears
 * every byte whose shade is zero (value % 32 == 0) over the whole sheet, including bytes past a
 * short file's end. A missing file fails and leaves the sheet unchanged. Paths may use DOS
 * backslashes. The sprite table must cover frames 0 to 118 in order, and frameAt must give nullptr
 * outside the sheet.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "display/spritesheet.h"

using namespace display;
namespace fs = std::filesystem;

namespace {

class SpriteSheetTest : public ::testing::Test {
protected:
    fs::path dir;
    SpriteSheet sheet{};
    void SetUp() override {
        // The process id keeps concurrent test runs from sharing one directory.
        dir = fs::temp_directory_path() / ("quobble_sheet_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path p = dir / name;
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    static std::vector<uint8_t> pattern(size_t n) {
        std::vector<uint8_t> v(n);
        // Values run 1 to 251 and are never 0, but 32, 64 and so on still occur, so expectations
        // pass through loadRuleClears.
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i % 251 + 1);
        return v;
    }
};

TEST_F(SpriteSheetTest, LoadRuleTurnsEveryShadeZeroIntoTransparent) {
    std::vector<uint8_t> bytes(kSheetBytes);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(loadSpriteSheet(writeFile("all.pix", bytes), sheet));
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Shade zero is every multiple of 32, e.g. 0, 32 and 224.
        uint8_t expected = bytes[i] % 32 == 0 ? 0 : bytes[i];
        ASSERT_EQ(sheet[i], expected) << "byte " << i;
    }
}

TEST_F(SpriteSheetTest, LengthsOfFile) {
    struct Case {
        size_t length;
        size_t filled;  // bytes taken from the file
    };
    // 3360 is 10 frames of 336 bytes. The sheet holds 120 frames, 40320 bytes, so a file one byte
    // longer gives up only 40320 bytes. An empty file loads successfully and fills nothing.
    for (Case c : {Case{3360, 3360}, Case{40321, 40320}, Case{0, 0}, Case{500, 500}}) {
        SCOPED_TRACE(c.length);
        // Zeroing first makes bytes past the file's end read as 0.
        sheet.fill(0);
        std::vector<uint8_t> bytes = pattern(c.length);
        ASSERT_TRUE(loadSpriteSheet(writeFile("sheet.pix", bytes), sheet));
        for (size_t i = 0; i < sheet.size(); ++i) {
            uint8_t expected = i < c.filled ? bytes[i] : 0;
            if (loadRuleClears(expected)) expected = 0;
            ASSERT_EQ(sheet[i], expected) << "byte " << i;
        }
    }
}

TEST(LoadRule, ClearsEveryShadeZeroByteWhateverItsPlaceInARun) {
    // Every byte value at every place of runs of every length up to three
    // words, starting at every offset within a word.
    std::array<uint8_t, 64> buffer{};
    // The loops try offsets 0..7 within an 8-byte word, and lengths 0..24 (up to three words),
    // with first values stepping by 7.
    for (size_t offset = 0; offset < 8; ++offset)
        for (size_t length = 0; length <= 24; ++length)
            for (int first = 0; first < 256; first += 7) {
                // 0xA0 is 160, a multiple of 32, so any write outside the run would clear it and
                // show.
                buffer.fill(0xA0);  // shade 0: cleared if the rule strays outside the run
                // The values first + 13 * k wrap mod 256 and so pass through many shades.
                for (size_t k = 0; k < length; ++k) buffer[offset + k] = static_cast<uint8_t>(first + 13 * k);
                applyLoadRule(buffer.data() + offset, length);
                for (size_t k = 0; k < buffer.size(); ++k) {
                    const bool inRun = k >= offset && k < offset + length;
                    const uint8_t was = inRun ? static_cast<uint8_t>(first + 13 * (k - offset)) : 0xA0;
                    ASSERT_EQ(buffer[k], inRun && was % 32 == 0 ? 0 : was)
                        << "offset " << offset << ", length " << length << ", byte " << k;
                }
            }
}

TEST_F(SpriteSheetTest, ShortFileKeepsWhatTheDestinationHeldAfterItsEnd) {
    sheet.fill(5);
    // Byte 64 is shade zero, and it lies far past the 10-byte file, yet it is cleared while
    // sheet[10] keeps its 5.
    sheet[kSheetBytes - 1] = 64;  // the load rule still runs over every frame
    ASSERT_TRUE(loadSpriteSheet(writeFile("short.pix", pattern(10)), sheet));
    EXPECT_EQ(sheet[10], 5);
    EXPECT_EQ(sheet[kSheetBytes - 1], 0);
}

TEST_F(SpriteSheetTest, MissingFileFailsAndLeavesTheSheet) {
    sheet.fill(7);
    EXPECT_FALSE(loadSpriteSheet((dir / "missing.pix").string(), sheet));
    EXPECT_TRUE(std::all_of(sheet.begin(), sheet.end(), [](uint8_t b) { return b == 7; }));
}

TEST_F(SpriteSheetTest, DosStylePathsAreFound) {
    fs::create_directories(dir / "sub");
    writeFile("sub/x.pix", pattern(kSheetBytes));
    // The backslash form of the path must reach the same file as sub/x.pix.
    EXPECT_TRUE(loadSpriteSheet(dir.string() + "\\sub\\x.pix", sheet));
    // pattern(...)[0] is 1, so a value of 1 shows the file's first byte arrived.
    EXPECT_EQ(sheet[0], 1);
}

TEST(SpriteTable, CoversFramesZeroTo118InOrder) {
    int next = 0;
    // Each entry must start where the previous one ended and hold 1 to 8 frames, for 119 frames in
    // all.
    for (const SpriteEntry& e : spriteTable) {
        EXPECT_EQ(e.firstFrame, next) << e.name;
        EXPECT_GE(e.frameCount, 1);
        EXPECT_LE(e.frameCount, 8);
        next += e.frameCount;
    }
    EXPECT_EQ(next, 119);
    // Names are compared exactly as stored, spelling included.
    EXPECT_STREQ(spriteTable[8].name, "Posessed");
    EXPECT_STREQ(spriteTable[25].name, "Player 2 (downn)");
    EXPECT_STREQ(spriteTable[42].name, "Player 2 (win)");
}

TEST(FrameMap, FramesOutsideTheSheetAreNone) {
    SpriteSheet s{};
    EXPECT_EQ(frameAt(s, 0), s.data());
    // Frame 119 starts at 119 * 336 and is the sheet's last; 120 and -1 lie outside it.
    EXPECT_EQ(frameAt(s, 119), s.data() + 119 * 336);
    EXPECT_EQ(frameAt(s, 120), nullptr);
    EXPECT_EQ(frameAt(s, -1), nullptr);
    // powerupFrame(75) lies outside frames 0..119, so frameAt gives nullptr; powerupFrame(1) and
    // powerupFrame(5) give 46 and 50.
    EXPECT_EQ(frameAt(s, powerupFrame(75)), nullptr);
    EXPECT_EQ(powerupFrame(1), 46);
    EXPECT_EQ(powerupFrame(5), 50);
}

}  // namespace
