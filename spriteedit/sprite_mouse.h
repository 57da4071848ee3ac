// Painting and picking colours with the mouse. Each button has its own
// colour; a click or a drag on the magnified frame paints, changes the
// colour ramp of, or picks up the pixel under the pointer, by colour mode.
#pragma once

#include <cstdint>

#include "pc/screen_point.h"
#include "spriteedit/sprite_document.h"

namespace spriteedit {

// What the handler has seen of the mouse, for the whole run. A press is
// new when the driver counted one since the last look (or reports it at
// another position).
struct MouseMemory {
    pc::ScreenPoint pointer;
    pc::ScreenPoint leftPress;
    pc::ScreenPoint rightPress;
    // Where the stroke of the held button last acted (its press, then each
    // move), while a button is held: a drag paints the line from there.
    pc::ScreenPoint strokeFrom;
    bool stroking = false;
};

// The colour group of a palette index: the shades 1..31 of ramp r are group
// r + 1, and the shade-0 entry of a ramp joins the ramp before it.
constexpr int colorGroup(int v) { return (v + 31) / 32; }

// What a pixel that a gesture covers becomes in the paint and change-colour
// modes: the button's colour; or, when the pixel is in the other colour's
// group, the same shade of the button colour's ramp. Other modes leave it.
uint8_t coveredValue(uint8_t pixel, uint16_t mode, int buttonColor, int otherColor);

// The current frame as the release of the shape gesture going on would
// leave it: what the magnified frame shows while the shape is drawn.
void previewFrame(const SpriteDocument& doc, display::Frame& out);

// Acts on the point of a new press, or along a drag: with the pen, in the
// paint and change-colour modes on every pixel of the line from where the
// stroke last acted to the pointer, so that a stroke is whole at any speed;
// elsewhere at the pointer. The line and the rectangles draw from the press
// to the release, the fill acts on its press. Reports what it changed
// through the document's redraw and modified flags.
void handleMouse(SpriteDocument& doc, MouseMemory& memory);

}  // namespace spriteedit
