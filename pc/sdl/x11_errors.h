// SDL 2.26 ends a wait for events by sending an X event to the window over
// a second connection to the X server. When a key ends the program, that
// event can reach the server after the window is gone; the server answers
// with an error, and Xlib's handler ends the program with status 1 over a
// message meant for no one. Drawing through the window's own pixels closes
// the window soon enough after the last key for this to happen.
#pragma once

namespace pc::sdl {

// Before SDL's X11 driver first starts: from then on an X error about an
// event sent to a window that no longer exists is ignored, and any other
// goes to the handler there was before, as it did. SDL puts back the
// handler it found when it quits, which is then this one, before it closes
// the connection that reports the error. Nothing happens without X11.
void ignoreEventsSentToGoneWindows();

}  // namespace pc::sdl
