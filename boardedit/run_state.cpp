#include "boardedit/run_state.h"

#include "display/input.h"

namespace boardedit {

// In static storage: the frame store alone is 40 KB.
RunState runState;

void RunState::reset() {
    frameStore.fill(0);
    view = kZoomedIn;
    editing = EditingState{};
    display::mousePresent = false;
}

}  // namespace boardedit
