#include "pc/window_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace pc {
namespace {

TEST(WindowColors, SixBitComponentsWidenByBitReplication) {
    EXPECT_EQ(argbFrom({0, 0, 0}), 0xFF000000u);
    EXPECT_EQ(argbFrom({63, 63, 63}), 0xFFFFFFFFu);
    // 1 -> 4, 32 -> 130, 62 -> 251: the top two bits fill the bottom.
    EXPECT_EQ(argbFrom({1, 32, 62}), 0xFF0482FBu);
    EXPECT_EQ(argbFrom({63, 0, 0}), 0xFFFF0000u);
}

TEST(WindowColors, CanvasBytesComeRedGreenBlueAlpha) {
    const uint32_t pixel = rgbaFrom({1, 32, 62});
    uint8_t bytes[4];
    std::memcpy(bytes, &pixel, sizeof bytes);
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[1], 0x82);
    EXPECT_EQ(bytes[2], 0xFB);
    EXPECT_EQ(bytes[3], 0xFF);
}

VideoMemory filled(uint8_t index) {
    VideoMemory v;
    v.fill(index);
    return v;
}

uint8_t at(const VideoMemory& v, int x, int y) { return v[static_cast<size_t>(y * kScreenWidth + x)]; }

TEST(Pointer, ArrowOutlinesInIndexZeroAndInvertsItsBody) {
    VideoMemory v = filled(7);
    drawPointer(v, 100, 50);
    EXPECT_EQ(at(v, 100, 50), 0);    // the tip is outline
    EXPECT_EQ(at(v, 101, 51), 0xFF);  // body
    EXPECT_EQ(at(v, 102, 51), 0);    // outline beside it
    EXPECT_EQ(at(v, 101, 58), 0xFF);
    EXPECT_EQ(at(v, 108, 58), 0xFF);  // the widest row of the body
    EXPECT_EQ(at(v, 99, 50), 7);     // left of the tip
    EXPECT_EQ(at(v, 102, 50), 7);    // right of the tip
    EXPECT_EQ(at(v, 115, 50), 7);
    EXPECT_EQ(at(v, 100, 66), 7);    // below the 16 rows
    // Only the arrow's 16 x 16 cell changed.
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (x < 100 || x >= 116 || y < 50 || y >= 66) {
                ASSERT_EQ(at(v, x, y), 7) << x << "," << y;
            }
        }
    }
}

TEST(Pointer, IsCutAtTheScreenEdges) {
    VideoMemory v = filled(7);
    drawPointer(v, 319, 199);
    EXPECT_EQ(at(v, 319, 199), 0);
    int changed = 0;
    for (uint8_t p : v) changed += p != 7;
    EXPECT_EQ(changed, 1);

    VideoMemory left = filled(7);
    drawPointer(left, -1, -1);  // the tip off screen: only the rest shows
    EXPECT_EQ(at(left, 0, 0), 0xFF);
    EXPECT_EQ(at(left, 1, 0), 0);
}

TEST(ComposePicture, ShowsVideoMemoryThroughTheColorTableAndThePointerWhenVisible) {
    Machine m;
    m.dac[3] = {63, 0, 0};
    m.dac[0] = {0, 0, 10};
    m.dac[255] = {63, 63, 63};
    m.video.fill(3);
    m.video[static_cast<size_t>(10 * kScreenWidth + 20)] = 200;
    m.dac[200] = {0, 63, 0};
    m.pointerMoved(100, 50);

    const int pitch = kScreenWidth + 8;  // rows need not be packed
    std::vector<uint32_t> out(static_cast<size_t>(pitch * kScreenHeight), 0x12345678u);
    auto px = [&](int x, int y) { return out[static_cast<size_t>(y * pitch + x)]; };

    composePicture(m, out.data(), pitch);  // the driver's reset hides the pointer
    EXPECT_EQ(px(0, 0), 0xFFFF0000u);
    EXPECT_EQ(px(20, 10), 0xFF00FF00u);
    EXPECT_EQ(px(100, 50), 0xFFFF0000u);
    EXPECT_EQ(px(319, 199), 0xFFFF0000u);
    EXPECT_EQ(px(kScreenWidth, 0), 0x12345678u);  // padding untouched

    m.mouse.cursorLevel = 0;
    composePicture(m, out.data(), pitch);
    EXPECT_EQ(px(100, 50), argbFrom(m.dac[0]));
    EXPECT_EQ(px(101, 51), argbFrom(m.dac[255]));
    EXPECT_EQ(px(99, 50), 0xFFFF0000u);
    // Video memory itself keeps no trace of the pointer.
    EXPECT_EQ(m.video[static_cast<size_t>(50 * kScreenWidth + 100)], 3);
}

}  // namespace
}  // namespace pc
