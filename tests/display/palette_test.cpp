/*
 * Tests the palette rule at sample indices and checks that setPalette programs all 256 DAC entries
 * of a headless machine with exactly those colours.
 */
#include <gtest/gtest.h>

#include "display/palette.h"
#include "pc/headless/headless_backend.h"

using namespace display;

TEST(Palette, RampRuleGivesTheNamedColors) {
    struct Case {
        int index;
        pc::DacColor color;
    };
    // The cases fit eight ramps of 32 shades, with shade s giving 2 * s in the ramp's channels:
    // index 75 is blue shade 11, giving 22. The ramps run grey, green, blue, red, yellow, magenta,
    // cyan, grey.
    const Case cases[] = {
        {0, {0, 0, 0}},       {15, {30, 30, 30}}, {31, {62, 62, 62}},  {63, {0, 62, 0}},
        {64, {0, 0, 0}},      {75, {0, 0, 22}},   {95, {0, 0, 62}},    {96, {0, 0, 0}},
        {127, {62, 0, 0}},    {159, {62, 62, 0}}, {191, {62, 0, 62}},  {223, {0, 62, 62}},
        {224, {0, 0, 0}},     {255, {62, 62, 62}},
    };
    for (const Case& c : cases) EXPECT_EQ(paletteColor(c.index), c.color) << "index " << c.index;
}

TEST(Palette, SetPaletteProgramsAllEntriesWithEvenComponentsBelow63) {
    pc::HeadlessBackend machine;
    pc::useBackend(&machine);
    setPalette();
    const pc::Dac& dac = pc::machine().dac;
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(dac[i], paletteColor(i));
        for (uint8_t v : {dac[i].red, dac[i].green, dac[i].blue}) {
            // Components of 2 * s reach at most 62, so each one is even and below 63.
            EXPECT_EQ(v % 2, 0) << "index " << i;
            EXPECT_LT(v, 63) << "index " << i;
        }
    }
    // The two grey ramps are one.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(dac[i], dac[224 + i]);
    // Shade 0 of every ramp is black.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(dac[32 * k], (pc::DacColor{0, 0, 0}));
    // Switching the backend off before the local machine goes out of scope leaves no stale pointer
    // behind.
    pc::useBackend(nullptr);
}
