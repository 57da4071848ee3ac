// Keeps a window's pixels showing the machine's picture while drawing as
// little as it can: only the parts of the picture that changed since the
// window was last drawn are scaled into it again, and the host is told
// which rectangles of the window those are, so that it sends just them to
// the screen. A sprite's animation playing in a corner of the screen then
// costs that corner, not the whole window. No SDL here.
//
// What changed is found by comparing the picture with the one last drawn,
// not from what the program says it presented: the window also shows the
// pointer and the colour table, which change on their own, and the
// comparison costs little beside drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/pc.h"
#include "pc/window_geometry.h"

namespace pc {

// A window's pixels as 0xAARRGGBB, rows `pitch` pixels apart.
struct WindowPixels {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    Size size;
};

class WindowPainter {
public:
    // The machine's picture (video memory, colour table, pointer) is the
    // one to show from now on.
    void show(const Machine& machine);
    // The window's pixels were lost (a new window, exposed, resized): the
    // next paint draws all of them.
    void repaintAll() { whole_ = true; }
    // Brings the window's pixels up to date and returns the rectangles of
    // the window it drew, none when they already showed the picture. A
    // window of another size than the last one is drawn whole, bars and all.
    const std::vector<Rect>& paint(WindowPixels window);

private:
    std::vector<uint32_t> wanted_ = std::vector<uint32_t>(kScreenBytes);
    std::vector<uint32_t> drawn_ = std::vector<uint32_t>(kScreenBytes);
    bool whole_ = true;
    Size size_;
    std::vector<Rect> painted_;
};

// The areas of the 320 x 200 picture where `before` and `after` differ:
// bands of rows, each as wide as its changes reach. Bands a few rows apart
// are joined, as a separate one would cost more to send than those rows.
std::vector<Rect> changedAreas(const uint32_t* before, const uint32_t* after);

// Scales the screen area `area` of a 320 x 200 picture into the window
// pixels that show it when the whole picture is placed at `picture`
// (outputArea(area, picture)), nearest neighbour as sampledPixel samples.
void scalePicture(const uint32_t* screen, Rect area, Rect picture, WindowPixels window);

}  // namespace pc
