// Keyboard and mouse as both editors read them: a key as one KeyCode, the
// mouse through the driver's functions with x in its 640-unit scale
// (pc::fromDriverUnits turns a position into a screen pixel).
#pragma once

#include <cstdint>

#include "pc/screen_point.h"

namespace display {

// The character code 1..255 of an ordinary key, or 256 + scan code of an
// extended key. The names below are the BIOS's own codes; they stay plain
// numbers so that a key compares with its character ('Q').
using KeyCode = uint16_t;

// Ctrl+letter gives the letter's place in the alphabet, as the BIOS did.
constexpr KeyCode KEY_CTRL_Y = 25;
constexpr KeyCode KEY_CTRL_Z = 26;
constexpr KeyCode KEY_BACKSPACE = 8;
constexpr KeyCode KEY_ENTER = 13;
constexpr KeyCode KEY_ESC = 27;
constexpr KeyCode KEY_SPACE = 32;
constexpr KeyCode KEY_UP = 256 + 72;
constexpr KeyCode KEY_PGUP = 256 + 73;
constexpr KeyCode KEY_LEFT = 256 + 75;
constexpr KeyCode KEY_RIGHT = 256 + 77;
constexpr KeyCode KEY_DOWN = 256 + 80;
constexpr KeyCode KEY_PGDN = 256 + 81;
constexpr KeyCode KEY_CTRL_PGUP = 256 + 0x84;
constexpr KeyCode KEY_CTRL_PGDN = 256 + 0x76;
constexpr KeyCode KEY_INS = 256 + 82;
constexpr KeyCode KEY_DEL = 256 + 83;
constexpr KeyCode KEY_F9 = 256 + 67;
// The sprite editor's box of the keys its help box leaves out; the board
// editor has no command on it.
constexpr KeyCode KEY_F1 = 256 + 59;
// Keys without a command, which the editors must pass over.
constexpr KeyCode KEY_F10 = 256 + 68;
constexpr KeyCode KEY_HOME = 256 + 71;
constexpr KeyCode KEY_END = 256 + 79;
// Not a key: the window was closed while the program waited for one.
// Every question takes it as its cancel answer.
constexpr KeyCode KEY_CLOSE_REQUEST = 0xFFFF;

bool keyWaiting();          // kbhit
int readRawKey();           // getch: -1 for a close request
KeyCode readKeyCode();
// True once for each press of the window's close button.
bool closeRequested();

// Whether the last detectMouse found a driver; every other mouse call is
// made only while it did.
extern bool mousePresent;

// The driver's button bits.
constexpr uint16_t MOUSE_LEFT = 1;
constexpr uint16_t MOUSE_RIGHT = 2;
// The driver's numbers of the buttons, for their press and release counts.
constexpr int16_t MOUSE_BUTTON_LEFT = 0;
constexpr int16_t MOUSE_BUTTON_RIGHT = 1;

// The driver's reset: true with the button count when a driver is there.
// Sets mousePresent.
bool detectMouse(int16_t& buttons);
void showMouse();
void hideMouse();
uint16_t readMouse(int16_t& x, int16_t& y);
// The screen pixel the pointer is on.
pc::ScreenPoint pointerPosition();
uint16_t readMousePress(int16_t button, int16_t& count, int16_t& x, int16_t& y);
uint16_t readMouseRelease(int16_t button, int16_t& count, int16_t& x, int16_t& y);

}  // namespace display
