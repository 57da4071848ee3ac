// What the window shows: video memory with the mouse driver's pointer over
// it, through the colour table, as 32-bit pixels. No SDL here.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace pc {

// A colour table entry as 0xAARRGGBB. Six bits widen to eight by repeating
// the top bits, so 0 stays black and 63 becomes full 255.
uint32_t argbFrom(DacColor c);
// The same colour as the bytes R, G, B, A in memory (a canvas's order), on
// a little-endian machine.
uint32_t rgbaFrom(DacColor c);

// Draws the driver's arrow with its tip at (x, y) the way the driver does,
// on palette indices (screen mask, then pointer mask): its outline becomes
// index 0 and its body index 255. Parts past the screen's edges are cut off.
void drawPointer(VideoMemory& picture, int x, int y);

// The machine's picture as 320 x 200 pixels into out, whose rows are
// pitch pixels apart, each colour as `color` gives it.
void composePicture(const Machine& machine, uint32_t* out, int pitch, uint32_t (*color)(DacColor) = argbFrom);

}  // namespace pc
