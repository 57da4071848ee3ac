#include "display/palette.h"

namespace display {

namespace {
// Which channels each ramp lights: red, green, blue.
constexpr bool kRampChannels[8][3] = {
    {true, true, true},   // grey
    {false, true, false}, // green
    {false, false, true}, // blue
    {true, false, false}, // red
    {true, true, false},  // yellow
    {true, false, true},  // magenta
    {false, true, true},  // cyan
    {true, true, true},   // grey again
};
}  // namespace

pc::DacColor paletteColor(int index) {
    const bool* on = kRampChannels[ramp(index)];
    auto level = static_cast<uint8_t>(2 * shade(index));
    return pc::DacColor{on[0] ? level : uint8_t{0}, on[1] ? level : uint8_t{0}, on[2] ? level : uint8_t{0}};
}

void setDacColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) { pc::setDac(index, red, green, blue); }

void setPalette() {
    for (int i = 0; i < 256; ++i) {
        pc::DacColor c = paletteColor(i);
        setDacColor(static_cast<uint8_t>(i), c.red, c.green, c.blue);
    }
}

}  // namespace display
