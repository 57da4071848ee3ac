// What the board editor keeps for a whole run, whichever board is open: the
// frame store the sprite sheet is loaded into, the view and the editing
// state. One instance for the run; reset() puts it back to how a run starts
// (runQuoboard does, and so does every test and fuzzer between cases).
#pragma once

#include "boardedit/view_state.h"
#include "display/spritesheet.h"

namespace boardedit {

struct RunState {
    display::SpriteSheet frameStore{};
    ViewSettings view = kZoomedIn;
    EditingState editing;

    // Empty frame store, zoomed-in view, empty brush, and no mouse until one
    // is detected.
    void reset();
};

extern RunState runState;

}  // namespace boardedit
