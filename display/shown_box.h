// The one-line boxes that tell how a file command went ("Saved File", an
// error) are drawn over the picture, and the command then asks for the
// redraw that replaces them. Without a pause the box would be on the screen
// for a moment no one can see; so it stays until the user has seen it.
#pragma once

#include <cstdint>

namespace display {

class Screen;

// How long a box stays when nothing comes.
constexpr uint32_t kShownBoxMs = 2000;

// The picture just presented carries such a box.
void boxPresented(Screen& screen);

// A command is done, and redrawComing says whether its redraw comes next.
// When the box it presented is still what the screen shows and that redraw
// would replace it, waits until a key is waiting, a mouse button was
// pressed, the window is being closed or the program asked to end, or
// kShownBoxMs have passed. Takes no input: that key or press then does what
// it always does. Either way the box is forgotten.
void holdShownBox(Screen& screen, bool redrawComing);

}  // namespace display
