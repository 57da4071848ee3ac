// A sprite sheet for tests: every frame a solid block of its own colour,
// except its top pixel row and left pixel column, which are 0 (transparent
// where the frame is drawn with transparency, black where it is copied).
#pragma once

#include "display/spritesheet.h"

namespace viewtest {

// Colours 100..219: none of them is a zoomed-out block colour.
constexpr uint8_t frameColor(int frame) { return static_cast<uint8_t>(100 + frame); }

inline bool isFrameHole(int px, int py) { return px == 0 || py == 0; }

inline uint8_t framePixel(int frame, int px, int py) { return isFrameHole(px, py) ? 0 : frameColor(frame); }

inline const display::SpriteSheet& testSheet() {
    static const display::SpriteSheet sheet = [] {
        display::SpriteSheet s{};
        for (int k = 0; k < display::kFrameCount; ++k)
            for (int py = 0; py < display::kFrameHeight; ++py)
                for (int px = 0; px < display::kFrameWidth; ++px)
                    display::frameAt(s, k)[py * display::kFrameWidth + px] = framePixel(k, px, py);
        return s;
    }();
    return sheet;
}

}  // namespace viewtest
