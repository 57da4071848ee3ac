#include "display/input.h"

#include "pc/pc.h"

namespace display {

bool mousePresent = false;

bool keyWaiting() { return pc::kbhit(); }

int readRawKey() { return pc::getch(); }

KeyCode readKeyCode() {
    int c = pc::getch();
    if (c == pc::kCloseRequest) return KEY_CLOSE_REQUEST;
    if (c != 0) return static_cast<KeyCode>(c);
    int scan = pc::getch();
    if (scan == pc::kCloseRequest) return KEY_CLOSE_REQUEST;
    return static_cast<KeyCode>(256 + scan);
}

bool closeRequested() { return pc::takeCloseRequest(); }

int16_t detectMouse(int16_t& buttons) {
    if (!pc::mouseVectorInstalled()) {
        mousePresent = false;
        return 0;
    }
    const int16_t result = pc::mouseReset(buttons);
    mousePresent = result != 0;
    return result;
}

void showMouse() { pc::mouseShowCursor(); }
void hideMouse() { pc::mouseHideCursor(); }

uint16_t readMouse(int16_t& x, int16_t& y) { return pc::mouseState(x, y); }

uint16_t readMousePress(int16_t button, int16_t& count, int16_t& x, int16_t& y) {
    return pc::mousePressInfo(button, count, x, y);
}

uint16_t readMouseRelease(int16_t button, int16_t& count, int16_t& x, int16_t& y) {
    return pc::mouseReleaseInfo(button, count, x, y);
}

}  // namespace display
