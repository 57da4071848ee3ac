// The two conversions every picture and every click goes through: a 6-bit
// colour component to the 8 bits shown, and the mouse driver's units to a
// screen pixel.
#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/screen_point.h"

namespace {

// A 6-bit component v becomes (v << 2) | (v >> 4), so 0 maps to 0 and 63 maps to 255. For example,
// 31 gives 124 | 1 = 125 and 16 gives 64 | 1 = 65.
TEST(DacTo8Bit, ReplicatesTheTopBitsIntoTheBottom) {
    struct Case {
        uint8_t six, eight;
    };
    for (const Case c : {Case{0, 0}, Case{1, 4}, Case{2, 8}, Case{15, 60}, Case{16, 65}, Case{31, 125},
                         Case{32, 130}, Case{47, 190}, Case{48, 195}, Case{62, 251}, Case{63, 255}})
        EXPECT_EQ(pc::dacTo8Bit(c.six), c.eight) << int(c.six);
}

// Each step up must raise the result strictly, so no two components share an 8-bit value.
TEST(DacTo8Bit, NeverGoesDownAsTheComponentGoesUp) {
    for (uint8_t v = 1; v < 64; ++v) EXPECT_GT(pc::dacTo8Bit(v), pc::dacTo8Bit(v - 1)) << int(v);
}

TEST(DacTo8Bit, AColourWidensEachComponentOnItsOwn) {
    EXPECT_EQ(pc::toRgb8(pc::DacColor{1, 32, 63}), (pc::Rgb8{4, 130, 255}));
    EXPECT_EQ(pc::toRgb8(pc::DacColor{63, 0, 16}), (pc::Rgb8{255, 0, 65}));
}

// Driver X units are two per pixel column, so X is halved and Y is kept: 591 gives 295 and 639
// gives 319.
TEST(FromDriverUnits, BothUnitsOfAPixelColumnGiveThatColumn) {
    struct Case {
        int16_t driverX, driverY;
        pc::ScreenPoint pixel;
    };
    for (const Case c : {Case{0, 0, {0, 0}}, Case{1, 0, {0, 0}}, Case{2, 5, {1, 5}}, Case{3, 5, {1, 5}},
                         Case{191, 55, {95, 55}}, Case{192, 55, {96, 55}}, Case{591, 100, {295, 100}},
                         Case{638, 199, {319, 199}}, Case{639, 199, {319, 199}}})
        EXPECT_EQ(pc::fromDriverUnits(c.driverX, c.driverY), c.pixel) << c.driverX << "," << c.driverY;
}

// toDriverX gives the even unit of a column, and that unit and the next one must both halve back
// to the same column, over all 320 columns.
TEST(ToDriverX, EveryColumnComesBackFromItsDriverUnits) {
    for (int16_t x = 0; x < 320; ++x) {
        const int16_t units = pc::toDriverX(x);
        ASSERT_EQ(pc::fromDriverUnits(units, 0).x, x);
        ASSERT_EQ(pc::fromDriverUnits(static_cast<int16_t>(units + 1), 0).x, x);
    }
    EXPECT_EQ(pc::toDriverX(319), 638);
}

}  // namespace
