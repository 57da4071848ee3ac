/*
 * Wraps the pc layer for both editors: keys are folded into one KeyCode, mouse calls pass straight
 * to the driver functions, and detectMouse's result gates the wheel.
 */
#include "display/input.h"

#include "pc/pc.h"

namespace display {

bool mousePresent = false;

bool keyWaiting() { return pc::kbhit(); }

int readRawKey() { return pc::getch(); }

KeyCode readKeyCode() {
    int c = pc::getch();
    if (c == pc::kCloseRequest) return kKeyCloseRequest;
    // A nonzero first byte is an ordinary key. A zero announces an extended key whose next byte is
    // its scan code: Up, scan 72, becomes 328.
    if (c != 0) return static_cast<KeyCode>(c);
    int scan = pc::getch();
    // A close request can come between the two bytes too, and it takes the place of the key.
    if (scan == pc::kCloseRequest) return kKeyCloseRequest;
    return static_cast<KeyCode>(256 + scan);
}

bool closeRequested() { return pc::takeCloseRequest(); }

bool detectMouse(int16_t& buttons) {
    // The driver's reset answers -1 when it is there.
    mousePresent = pc::mouseVectorInstalled() && pc::mouseReset(buttons) != 0;
    return mousePresent;
}

void showMouse() { pc::mouseShowCursor(); }
void hideMouse() { pc::mouseHideCursor(); }

uint16_t readMouse(int16_t& x, int16_t& y) { return pc::mouseState(x, y); }

pc::ScreenPoint pointerPosition() {
    int16_t x = 0, y = 0;
    readMouse(x, y);
    return pc::fromDriverUnits(x, y);
}

uint16_t readMousePress(int16_t button, int16_t& count, int16_t& x, int16_t& y) {
    return pc::mousePressInfo(button, count, x, y);
}

uint16_t readMouseRelease(int16_t button, int16_t& count, int16_t& x, int16_t& y) {
    return pc::mouseReleaseInfo(button, count, x, y);
}

// With no driver detected the wheel reads 0.
int readMouseWheel() { return mousePresent ? pc::mouseWheelNotches() : 0; }

}  // namespace display
