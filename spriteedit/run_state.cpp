/*
 * Keeps a global RunState; reset restores a fresh document, mouse memory and no mouse.
 */
#include "spriteedit/run_state.h"

#include "display/input.h"

namespace spriteedit {

RunState runState;

void RunState::reset() {
    document = SpriteDocument();
    mouse = MouseMemory{};
    display::mousePresent = false;
}

}  // namespace spriteedit
