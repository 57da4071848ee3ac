// One pass of the board editor's main loop, in parts that a scripted session
// (tests, fuzzers) runs as the loop does, without its pacing and recovery
// copy.
#pragma once

#include "boardedit/quoboard.h"

namespace boardedit {

// The waiting command (the window's close request, else a key), then the
// mouse's. True when a quit went through and the editor has ended.
[[nodiscard]] bool runCommands(Quoboard& document);
// The whole screen drawn and shown, the pointer hidden meanwhile; clears
// redraw.
void redrawScreen(Quoboard& document);
// runCommands, then redrawScreen when a redraw is due, once a message box
// that it would replace has been seen (display::holdShownBox). True when
// the editor has ended.
[[nodiscard]] bool runPass(Quoboard& document);

}  // namespace boardedit
