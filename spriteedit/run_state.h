// What the sprite editor keeps for a whole run: the document (the whole
// sheet and its history) and what the mouse handler has seen. Each run makes
// its own, as a run starts, and hands it down; tests and fuzzers make theirs.
#pragma once

#include "spriteedit/sprite_document.h"
#include "spriteedit/sprite_mouse.h"

namespace spriteedit {

// The document holds the whole sheet and its history: make it on the heap.
struct RunState {
    SpriteDocument document;
    MouseMemory mouse;
};

}  // namespace spriteedit
