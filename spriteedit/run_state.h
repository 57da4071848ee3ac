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

}  // namespace spriteedit
