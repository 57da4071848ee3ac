// The X error handler of the window backend, against a real X server: an
// event sent to a window that is gone is no error worth ending for; any
// other error still reaches the handler there was before.
#include "pc/sdl/x11_errors.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

int errorsSeen = 0;
unsigned char lastRequest = 0;

int recordingHandler(Display*, XErrorEvent* error) {
    ++errorsSeen;
    lastRequest = error->request_code;
    return 0;
}

TEST(X11Errors, AnEventSentToAGoneWindowIsIgnoredAndOtherErrorsGoOn) {
    XSetErrorHandler(recordingHandler);  // stands for Xlib's own, which would end the program
    pc::sdl::ignoreEventsSentToGoneWindows();
    pc::sdl::ignoreEventsSentToGoneWindows();  // once is what counts

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X server at DISPLAY";
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);

    XEvent wakeUp{};
    wakeUp.xclient.type = ClientMessage;
    wakeUp.xclient.window = gone;
    wakeUp.xclient.format = 8;
    XSendEvent(display, gone, False, NoEventMask, &wakeUp);
    XSync(display, False);
    EXPECT_EQ(errorsSeen, 0);

    XMapWindow(display, gone);
    XSync(display, False);
    EXPECT_EQ(errorsSeen, 1);
    EXPECT_EQ(lastRequest, X_MapWindow);
    XCloseDisplay(display);
}

}  // namespace
