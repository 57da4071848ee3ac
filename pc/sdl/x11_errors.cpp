/*
 * Installs, once, an X error handler that drops BadWindow errors from SendEvent requests and hands
 * every other error to the handler it replaced.
 */
#include "pc/sdl/x11_errors.h"

#ifdef QUOBBLE_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace pc::sdl {

#ifdef QUOBBLE_X11
namespace {

XErrorHandler before = nullptr;

int ignoringEventsSentToGoneWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return before ? before(display, error) : 0;
}

}  // namespace

void ignoreEventsSentToGoneWindows() {
    // The initializer runs only once, so a second call can't save this handler as `before`, which
    // would make it call itself without end.
    static const bool installed = [] {
        before = XSetErrorHandler(ignoringEventsSentToGoneWindows);
        return true;
    }();
    (void)installed;
}
#else
void ignoreEventsSentToGoneWindows() {}
#endif

}  // namespace pc::sdl
