// Whole-frame moves of the pixels of one frame: mirrored left to right,
// turned upside down, or moved one place in a direction with wrap-around
// (the pixels pushed off one edge come back at the opposite one).
#pragma once

#include "display/spritesheet.h"

namespace spriteedit {

enum class FrameTransform { MirrorLeftRight, UpsideDown, Left, Right, Up, Down };

// The frame `from` after the transform.
display::Frame transformed(const display::Frame& from, FrameTransform transform);

}  // namespace spriteedit
