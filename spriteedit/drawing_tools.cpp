#include "spriteedit/drawing_tools.h"

namespace spriteedit {

std::string_view toolName(Tool tool) {
    switch (tool) {
    case Tool::Pen:
        return "Pen";
    case Tool::Line:
        return "Line";
    case Tool::Rectangle:
        return "Rectangle";
    case Tool::FilledRectangle:
        return "Filled Rectangle";
    case Tool::Fill:
        return "Fill";
    }
    return "";
}

void findFillArea(const uint8_t* frame, FramePixel at, FillArea& area) {
    using display::kFrameHeight;
    using display::kFrameWidth;
    // The answer doubles as the queue: each pixel is added once, when first
    // reached, and its neighbours are looked at when the scan gets to it.
    std::array<bool, display::kFrameBytes> reached{};
    const uint8_t value = frame[at.offset()];
    area.count = 0;
    const auto reach = [&](int offset) {
        if (reached[static_cast<size_t>(offset)] || frame[offset] != value) return;
        reached[static_cast<size_t>(offset)] = true;
        area.offsets[static_cast<size_t>(area.count++)] = static_cast<uint16_t>(offset);
    };
    reach(at.offset());
    for (int next = 0; next < area.count; ++next) {
        const int offset = area.offsets[static_cast<size_t>(next)];
        const int x = offset % kFrameWidth, y = offset / kFrameWidth;
        if (x > 0) reach(offset - 1);
        if (x < kFrameWidth - 1) reach(offset + 1);
        if (y > 0) reach(offset - kFrameWidth);
        if (y < kFrameHeight - 1) reach(offset + kFrameWidth);
    }
}

}  // namespace spriteedit
