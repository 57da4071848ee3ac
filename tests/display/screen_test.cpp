/*
 * Tests the Screen back buffer and its presentation on headless machines. init must switch to mode
 * 0x13 and show black, and restoreTextMode must return to mode 0x03; without a display, init must
 * fail and give an error text. The tests check how present treats the back buffer for each screen
 * variant. They also check exact rectangle fills, clipping of fills and both blits at every edge,
 * transparency on zero bytes, and that a null frame draws nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "display/font.h"
#include "display/screen.h"
#include "pc/headless/headless_backend.h"
#include "tests/display/screen_fixture.h"

using namespace display;

namespace {

class ScreenTest : public ScreenFixture {
protected:
    int countColor(int color) const {
        return static_cast<int>(
            std::count(screen.pixels().begin(), screen.pixels().end(), static_cast<uint8_t>(color)));
    }
};

TEST_F(ScreenTest, InitScreenShowsABlackScreenInGraphicsMode) {
    // The buffer is filled with 7 first, so the all-black frame shows that init clears it.
    screen.pixels().fill(7);
    ASSERT_TRUE(screen.init(kBoardEditorScreen));
    screen.present();
    ASSERT_EQ(machine.frames().size(), 1u);
    const auto& video = machine.lastFrame().video;
    EXPECT_TRUE(std::all_of(video.begin(), video.end(), [](uint8_t b) { return b == 0; }));
    // 0x13 is the VGA 320x200 mode with 256 colours, and 0x03 the colour text mode.
    EXPECT_EQ(machine.modes(), std::vector<uint8_t>{0x13});
    // The board editor's start of graphics programs the palette itself.
    EXPECT_EQ(machine.lastFrame().dac[63], (pc::DacColor{0, 62, 0}));
    screen.restoreTextMode();
    EXPECT_EQ(machine.modes(), (std::vector<uint8_t>{0x13, 0x03}));
}

TEST_F(ScreenTest, InitScreenFailsWithoutADisplay) {
    pc::HeadlessBackend none;
    none.withoutDisplay();
    pc::useBackend(&none);
    EXPECT_FALSE(screen.init(kBoardEditorScreen));
    EXPECT_NE(std::string(pc::videoError()), "");
}

TEST_F(ScreenTest, AMachineWithoutRecordingStillShowsThePictureButKeepsNoFrames) {
    pc::HeadlessBackend quiet;
    quiet.withoutRecording();
    pc::useBackend(&quiet);
    ASSERT_TRUE(screen.init(kBoardEditorScreen));
    screen.fillRect(10, 10, 5, 5, 42);
    screen.present();
    // 10 * 320 + 10 is pixel (10, 10) in the row-major 320-wide buffer.
    EXPECT_EQ(pc::videoMemory()[10 * 320 + 10], 42);
    EXPECT_TRUE(quiet.frames().empty());
    // With recording off, there is no frame to return and lastFrame throws.
    EXPECT_THROW(quiet.lastFrame(), std::logic_error);
    screen.restoreTextMode();
}

TEST_F(ScreenTest, PresentKeepsOrClearsTheBackBufferByVariant) {
    struct Case {
        ScreenVariant variant;
        bool secondPictureBlack;
    };
    // The board editor keeps the back buffer after present, so its second frame repeats the
    // square, while the sprite editor's second frame is black.
    for (Case c : {Case{kBoardEditorScreen, false}, Case{kSpriteEditorScreen, true}}) {
        pc::HeadlessBackend m;
        pc::useBackend(&m);
        ASSERT_TRUE(screen.init(c.variant));
        screen.fillRect(10, 10, 5, 5, 42);
        screen.present();
        screen.present();
        ASSERT_EQ(m.frames().size(), 2u);
        EXPECT_EQ(m.frames()[0].video[10 * 320 + 10], 42);
        EXPECT_EQ(m.frames()[1].video[10 * 320 + 10], c.secondPictureBlack ? 0 : 42);
        screen.restoreTextMode();
    }
}

TEST_F(ScreenTest, FillRectFillsExactlyTheRectangle) {
    screen.fillRect(3, 4, 5, 6, 9);
    // 5 x 6 = 30; the checks below sit one past each edge: x 3 + 5 = 8 and y 4 + 6 = 10.
    EXPECT_EQ(countColor(9), 30);
    EXPECT_EQ(px(3, 4), 9);
    EXPECT_EQ(px(7, 9), 9);
    EXPECT_EQ(px(8, 9), 0);
    EXPECT_EQ(px(7, 10), 0);
    EXPECT_EQ(px(2, 4), 0);
}

TEST_F(ScreenTest, FillRectWithEmptySizesChangesNothingAndColorZeroPaintsBlack) {
    screen.fillRect(0, 0, 320, 200, 5);
    screen.fillRect(10, 10, 0, 5, 7);
    screen.fillRect(10, 10, 5, 0, 7);
    // A negative height counts as empty, just as zero does.
    screen.fillRect(10, 10, 5, -3, 7);
    EXPECT_EQ(countColor(5), 64000);
    screen.fillRect(10, 10, 2, 2, 0);
    // The whole screen was colour 5, so the 2x2 black square is the only black.
    EXPECT_EQ(countColor(0), 4);
    // Only the low byte of the colour counts.
    screen.fillRect(0, 0, 1, 1, 0x1FF);
    // 0x1FF keeps its low byte 0xFF.
    EXPECT_EQ(px(0, 0), 0xFF);
}

TEST_F(ScreenTest, PrimitivesClipAtAllFourEdges) {
    std::array<uint8_t, 24 * 14> block;
    block.fill(3);
    struct Case {
        int x, y;
        int visible;  // pixels that land on the screen
    };
    // The block is 24x14. At (-4, -5) columns 4..23 and rows 5..13 remain, 20 x 9; at (300, 190)
    // columns 300..319 and rows 190..199 remain, 20 x 10. The last six cases lie wholly off
    // screen, far-off coordinates included.
    const Case cases[] = {
        {-4, -5, 20 * 9},      // top-left corner
        {300, 190, 20 * 10},   // bottom-right corner
        {-23, 50, 1 * 14},     // one column left on screen
        {319, 50, 1 * 14},     // one column right on screen
        {100, -13, 24 * 1},    // one row at the top
        {100, 199, 24 * 1},    // one row at the bottom
        {-24, 0, 0}, {320, 0, 0}, {0, -14, 0}, {0, 200, 0}, {30000, 30000, 0}, {-30000, -30000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.x << "," << c.y);
        screen.clear();
        screen.fillRect(c.x, c.y, 24, 14, 3);
        EXPECT_EQ(countColor(3), c.visible);
        screen.clear();
        screen.blitOpaque(c.x, c.y, block.data(), 24, 14);
        EXPECT_EQ(countColor(3), c.visible);
        screen.clear();
        screen.blitTransparent(c.x, c.y, block.data(), 24, 14);
        EXPECT_EQ(countColor(3), c.visible);
    }
    // A block reaching past the right edge does not wrap onto the next row.
    screen.clear();
    // Only columns 316 to 319 of the ten lie on screen, giving 4 pixels.
    screen.fillRect(316, 10, 10, 1, 4);
    EXPECT_EQ(countColor(4), 4);
    EXPECT_EQ(px(0, 11), 0);
}

TEST_F(ScreenTest, TransparentBlitLeavesHolesWhereTheBlockIsZero) {
    // The block is 3 wide and 2 high, row by row.
    const uint8_t block[2 * 3] = {1, 0, 2,  //
                                  0, 3, 0};
    screen.fillRect(0, 0, 10, 10, 75);
    screen.blitTransparent(4, 5, block, 3, 2);
    EXPECT_EQ(px(4, 5), 1);
    EXPECT_EQ(px(5, 5), 75);
    EXPECT_EQ(px(6, 5), 2);
    EXPECT_EQ(px(4, 6), 75);
    EXPECT_EQ(px(5, 6), 3);
    EXPECT_EQ(px(6, 6), 75);

    // An all-zero block: transparent changes nothing, opaque paints black.
    const uint8_t zeros[4] = {};
    screen.blitTransparent(0, 0, zeros, 2, 2);
    EXPECT_EQ(px(0, 0), 75);
    screen.blitOpaque(0, 0, zeros, 2, 2);
    EXPECT_EQ(px(0, 0), 0);
    EXPECT_EQ(px(1, 1), 0);
    EXPECT_EQ(px(2, 0), 75);
}

TEST_F(ScreenTest, BlitsOfNoFrameDrawNothing) {
    // 64000 = 320 x 200, so no pixel left black.
    screen.blitOpaque(0, 0, nullptr, 24, 14);
    screen.blitTransparent(0, 0, nullptr, 24, 14);
    EXPECT_EQ(countColor(0), 64000);
}

}  // namespace
