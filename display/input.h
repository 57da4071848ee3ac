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
constexpr KeyCode kKeyCtrlY = 25;
constexpr KeyCode kKeyCtrlZ = 26;
constexpr KeyCode kKeyBackspace = 8;
constexpr KeyCode kKeyEnter = 13;
constexpr KeyCode kKeyEsc = 27;
constexpr KeyCode kKeySpace = 32;
constexpr KeyCode kKeyUp = 256 + 72;
constexpr KeyCode kKeyPgUp = 256 + 73;
constexpr KeyCode kKeyLeft = 256 + 75;
constexpr KeyCode kKeyRight = 256 + 77;
constexpr KeyCode kKeyDown = 256 + 80;
constexpr KeyCode kKeyPgDn = 256 + 81;
constexpr KeyCode kKeyCtrlPgUp = 256 + 0x84;
constexpr KeyCode kKeyCtrlPgDn = 256 + 0x76;
constexpr KeyCode kKeyIns = 256 + 82;
constexpr KeyCode kKeyDel = 256 + 83;
constexpr KeyCode kKeyF9 = 256 + 67;
// The sprite editor's box of the keys its help box leaves out; the board
// editor has no command on it.
constexpr KeyCode kKeyF1 = 256 + 59;
// Keys without a command, which the editors must pass over.
constexpr KeyCode kKeyF10 = 256 + 68;
constexpr KeyCode kKeyHome = 256 + 71;
constexpr KeyCode kKeyEnd = 256 + 79;
// Not a key: the window was closed while the program waited for one.
// Every question takes it as its cancel answer.
constexpr KeyCode kKeyCloseRequest = 0xFFFF;

bool keyWaiting();          // kbhit
int readRawKey();           // getch: -1 for a close request
KeyCode readKeyCode();
// True once for each press of the window's close button.
bool closeRequested();

// Whether the last detectMouse found a driver; every other mouse call is
// made only while it did.
extern bool mousePresent;

// The driver's button bits.
constexpr uint16_t kMouseLeft = 1;
constexpr uint16_t kMouseRight = 2;
// The driver's numbers of the buttons, for their press and release counts.
constexpr int16_t kMouseButtonLeft = 0;
constexpr int16_t kMouseButtonRight = 1;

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
// The wheel's notches since the last call: positive towards the user
// (down), negative away (up); 0 without a mouse.
int readMouseWheel();

}  // namespace display
