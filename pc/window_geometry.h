// Where the 320 x 200 picture sits in the window, and which screen pixel a
// window position points at. A monitor showed mode 13h 4:3, each pixel 1.2
// times taller than wide; we keep that shape at any window size, as large as
// fits, centred between black bars.
//
// Window positions are in the window's own units (points); the picture is
// drawn in output pixels, which a HiDPI display has more of. Pure
// arithmetic, no SDL, so drawing and pointer mapping agree by construction.
#pragma once

#include "pc/screen_point.h"

namespace pc {

struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

// The picture's place in an output of that many pixels.
Rect pictureRect(Size output);

// Which of `pixels` screen pixels (a column or a row) the output pixel `pos`
// shows, in a picture `length` output pixels long counted from its start:
// nearest neighbour, sampled at the output pixel's centre (a centre right
// on the border of two screen pixels shows the second). Positions off the
// picture give the nearest edge pixel.
int sampledPixel(int pos, int length, int pixels);

// The output pixels that show the screen pixels of `area` (screen
// coordinates) in the picture placed at `picture`: exactly those whose
// sample lies in the area. Empty when the area is.
Rect outputArea(Rect area, Rect picture);

// The screen pixel (0..319, 0..199) under the window position (wx, wy);
// positions on the black bars or outside the window give the nearest edge
// pixel.
ScreenPoint windowToScreen(int wx, int wy, Size window, Size output);

}  // namespace pc
