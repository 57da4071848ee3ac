// The fixed palette: eight ramps of 32 shades, each from black to full
// brightness in one colour. Index i has ramp i / 32 and shade i % 32.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace display {

constexpr int ramp(int index) { return (index & 0xFF) / 32; }
constexpr int shade(int index) { return (index & 0xFF) % 32; }

// Colours the editors use by index.
constexpr uint8_t kBlack = 0;
constexpr uint8_t kGreyMid = 15;
constexpr uint8_t kGreyBright = 31;
constexpr uint8_t kBrightGreen = 63;
constexpr uint8_t kDarkBlue = 75;
constexpr uint8_t kBrightBlue = 95;

// What both editors draw with them: the text of every box (dialogues, help,
// title) and the bar behind a dialogue's line.
constexpr uint8_t kBoxText = kBrightGreen;
constexpr uint8_t kBoxBackground = kDarkBlue;

// The colour of an index under the ramp rule.
pc::DacColor paletteColor(int index);

void setDacColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void setPalette();

}  // namespace display
