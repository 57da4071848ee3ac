// A pixel of the 320 x 200 screen, and the mouse driver's units, which
// count x in halves of a pixel (0..639) and y in pixels (0..199).
#pragma once

#include <cstdint>

namespace pc {

struct ScreenPoint {
    int16_t x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The screen pixel of a position the mouse driver reports.
constexpr ScreenPoint fromDriverUnits(int16_t driverX, int16_t driverY) {
    return ScreenPoint{static_cast<int16_t>(driverX >> 1), driverY};
}

// The driver's units of a screen pixel: the left half of the pixel.
constexpr int16_t toDriverX(int16_t screenX) { return static_cast<int16_t>(screenX * 2); }

}  // namespace pc
