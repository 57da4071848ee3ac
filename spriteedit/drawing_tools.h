// The drawing tools of the sprite editor: which pixels of the frame a
// gesture covers. The pen covers the pixels the pointer passes over; the
// line and the rectangles cover a shape from the press to the release; the
// fill covers an area of one value. What happens to each covered pixel is
// the colour mode's business, not the tool's. With mirror painting on,
// every covered pixel's mirror image in the frame's middle is covered too.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "display/line_path.h"
#include "display/spritesheet.h"

namespace spriteedit {

// T goes through them in this order, from the pen (the tool at start) back
// to the pen.
enum class Tool : uint8_t { Pen, Line, Rectangle, FilledRectangle, Fill };
constexpr int kToolCount = 5;

constexpr Tool nextTool(Tool tool) { return static_cast<Tool>((static_cast<int>(tool) + 1) % kToolCount); }
std::string_view toolName(Tool tool);
// The tools that cover a shape between a press and a release.
constexpr bool drawsShape(Tool tool) {
    return tool == Tool::Line || tool == Tool::Rectangle || tool == Tool::FilledRectangle;
}

// A pixel of a frame: column x 0..23, row y 0..13.
struct FramePixel {
    int x = 0, y = 0;
    bool operator==(const FramePixel&) const = default;
    int offset() const { return display::kFrameWidth * y + x; }
};

// The column that mirrors column x across the frame's middle (11 and 12
// mirror each other).
constexpr int mirroredColumn(int x) { return display::kFrameWidth - 1 - x; }

// Calls visit(x, y) for each pixel of the shape the tool draws from a to b,
// each once: the line's pixels; the outline of the rectangle with a and b
// as opposite corners; or all of that rectangle.
template <class Visit>
void forEachShapePixel(Tool tool, FramePixel a, FramePixel b, Visit&& visit) {
    if (tool == Tool::Line) {
        display::forEachLinePoint(a.x, a.y, b.x, b.y, visit);
        return;
    }
    const int left = a.x < b.x ? a.x : b.x, right = a.x < b.x ? b.x : a.x;
    const int top = a.y < b.y ? a.y : b.y, bottom = a.y < b.y ? b.y : a.y;
    for (int y = top; y <= bottom; ++y) {
        const bool edgeRow = y == top || y == bottom;
        if (tool == Tool::FilledRectangle || edgeRow) {
            for (int x = left; x <= right; ++x) visit(x, y);
        } else {
            visit(left, y);
            if (right != left) visit(right, y);
        }
    }
}

// The pixels of a frame that a fill at one pixel covers: the 4-connected
// area holding that pixel's value (diagonal neighbours do not join it).
struct FillArea {
    std::array<uint16_t, display::kFrameBytes> offsets;
    int count = 0;
};
// Never larger than the frame, so it needs no memory of its own beyond
// the answer.
void findFillArea(const uint8_t* frame, FramePixel at, FillArea& area);

// The gesture of a shape tool, from the press to the release of its button.
struct ShapeGesture {
    bool active = false;
    bool left = true;  // the button: its colour paints
    Tool tool = Tool::Line;
    FramePixel from, to;
};

// The tool in use, mirror painting, and what a shape gesture going on
// shows. A setting of the editor: sprites, frames, loads and new sheets
// leave it as it is.
struct DrawingTools {
    Tool tool = Tool::Pen;
    bool mirror = false;
    // While it goes on, the magnified frame shows the frame as the release
    // would leave it (drawn afresh with each picture).
    ShapeGesture gesture;
    // The preview the mouse last asked to be shown: a new picture is due
    // only when the preview differs from it.
    display::Frame preview{};

    // Only then does the screen say which tool and whether mirror is on:
    // with the pen and no mirror it is the editor's usual screen.
    bool shown() const { return tool != Tool::Pen || mirror; }
};

}  // namespace spriteedit
