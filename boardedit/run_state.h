// What the board editor keeps for a whole run, whichever board is open: the
// frame store the sprite sheet is loaded into, the view and the editing
// state. Each run makes its own, as a run starts, and hands it down; tests,
// fuzzers and benchmarks make theirs.
#pragma once

#include "boardedit/view_state.h"
#include "display/spritesheet.h"

namespace boardedit {

// The frame store alone is 40 KB: make it on the heap. A new one has an
// empty frame store, the zoomed-in view and an empty brush.
struct RunState {
    display::SpriteSheet frameStore{};
    ViewSettings view = kZoomedIn;
    EditingState editing;
};

}  // namespace boardedit
