// The editors' 256 colours as the window shows them: each 6-bit component
// widened to 8 bits. Every picture and palette file quotool writes or reads
// uses these colours, so other programs see what the editors show.
#pragma once

#include <array>
#include <cstdint>

namespace quotool {

struct Rgb8 {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb8&) const = default;
};
using ShownPalette = std::array<Rgb8, 256>;

const ShownPalette& shownPalette();

}  // namespace quotool
