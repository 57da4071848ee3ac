// The points of a straight line between two points of a grid (screen
// pixels, or the pixels of a frame): what a hand drew between two places
// the pointer was seen at, and what a line tool draws.
#pragma once

#include <cstdlib>

namespace display {

// Where the line's step `i` of `steps` lies on one axis that it crosses by
// `delta`: the nearest whole place to the exact line, a place exactly half
// way going on towards the end.
constexpr int lineOffset(int i, int steps, int delta) {
    const int twice = 2 * i * (delta < 0 ? -delta : delta) + steps;
    const int offset = twice / (2 * steps);
    return delta < 0 ? -offset : offset;
}

// Calls visit(x, y) for every point of the line from (x0, y0) to (x1, y1),
// in that order, both ends included: one point for each step along the
// longer axis, so that each point touches the one before at a side or a
// corner and no point comes twice. A line from a point to itself is that
// point.
template <class Visit>
void forEachLinePoint(int x0, int y0, int x1, int y1, Visit&& visit) {
    const int dx = x1 - x0, dy = y1 - y0;
    const int steps = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
    if (steps == 0) {
        visit(x0, y0);
        return;
    }
    for (int i = 0; i <= steps; ++i) visit(x0 + lineOffset(i, steps, dx), y0 + lineOffset(i, steps, dy));
}

}  // namespace display
