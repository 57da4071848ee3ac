/*
 * Builds a new frame by pulling, for every destination pixel, the source pixel that sourceOf maps
 * to it, so the input frame is only read.
 */
#include "spriteedit/frame_transform.h"

namespace spriteedit {

using display::kFrameHeight;
using display::kFrameWidth;

namespace {

// Where the pixel that ends up at column x, row y comes from.
struct Source {
    int x, y;
};

Source sourceOf(int x, int y, FrameTransform transform) {
    switch (transform) {
    case FrameTransform::MirrorLeftRight: return {kFrameWidth - 1 - x, y};
    case FrameTransform::UpsideDown: return {x, kFrameHeight - 1 - y};
    case FrameTransform::Left: return {(x + 1) % kFrameWidth, y};
    // Right reads the column before: x = 0 gives (0 + kFrameWidth - 1) % kFrameWidth, the last
    // column, and adding kFrameWidth keeps the operand non-negative.
    case FrameTransform::Right: return {(x + kFrameWidth - 1) % kFrameWidth, y};
    case FrameTransform::Up: return {x, (y + 1) % kFrameHeight};
    case FrameTransform::Down: return {x, (y + kFrameHeight - 1) % kFrameHeight};
    }
    // Only a value outside the enum reaches here; it keeps each pixel in place.
    return {x, y};
}

}  // namespace

display::Frame transformed(const display::Frame& from, FrameTransform transform) {
    display::Frame to{};
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            const Source s = sourceOf(x, y, transform);
            to[static_cast<size_t>(y * kFrameWidth + x)] = from[static_cast<size_t>(s.y * kFrameWidth + s.x)];
        }
    return to;
}

}  // namespace spriteedit
