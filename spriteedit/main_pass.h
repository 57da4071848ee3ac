// One pass of the sprite editor's main loop, in parts that a scripted
// session (tests, fuzzers) runs as the loop does, without its recovery copy.
#pragma once

#include "spriteedit/sprite_document.h"
#include "spriteedit/sprite_mouse.h"

namespace spriteedit {

// The mouse, then the waiting key, then the window's close request. True
// when a quit went through and the editor has ended.
[[nodiscard]] bool runCommands(SpriteDocument& doc, MouseMemory& mouse);
// The whole screen drawn and shown when the document asks for it (clears
// redraw), once an error box that it would replace has been seen
// (display::holdShownBox); or else the preview's area alone when its next
// frame is due.
void redrawWhenDue(SpriteDocument& doc);
// runCommands, then redrawWhenDue. True when the editor has ended.
[[nodiscard]] bool runPass(SpriteDocument& doc, MouseMemory& mouse);

}  // namespace spriteedit
