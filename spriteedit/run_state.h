// What the sprite editor keeps for a whole run: the document (the whole
// sheet and its history) and what the mouse handler has seen. One instance
// for the run; reset() puts it back to how a run starts (runQuopix does, and
// so does every test and fuzzer between cases).
#pragma once

#include "spriteedit/sprite_document.h"
#include "spriteedit/sprite_mouse.h"

namespace spriteedit {

struct RunState {
    SpriteDocument document;
    MouseMemory mouse;

    // The document as constructed, a mouse not seen yet, and no mouse until
    // one is detected.
    void reset();
};

// In static storage: the document holds the whole sheet and its history.
extern RunState runState;

// The main loop's pass, in parts that a scripted session (tests, fuzzers)
// runs as the loop does, without its recovery copy.
//
// The mouse, then the waiting key, then the window's close request. True
// when a quit went through and the editor has ended.
[[nodiscard]] bool runCommands(SpriteDocument& doc, MouseMemory& mouse);
// The whole screen drawn and shown when the document asks for it; clears
// redraw.
void redrawWhenDue(SpriteDocument& doc);
// runCommands, then redrawWhenDue. True when the editor has ended.
[[nodiscard]] bool runPass(SpriteDocument& doc, MouseMemory& mouse);

}  // namespace spriteedit
