// The machine the editors run on: video mode, video memory, colour table,
// mouse driver, keyboard, clock. The editors call these exactly where a DOS
// program would call the BIOS, the VGA registers, INT 33h or the console;
// a Backend (a real window, or a scripted headless one) supplies the rest.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/screen_point.h"

namespace pc {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kScreenBytes = kScreenWidth * kScreenHeight;

constexpr uint8_t kModeGraphics = 0x13;  // 320 x 200, 256 colours
constexpr uint8_t kModeText = 0x03;      // 80 x 25 text: the window goes away

// One colour table entry: three 6-bit components.
struct DacColor {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const DacColor&) const = default;
};
using Dac = std::array<DacColor, 256>;

// A 6-bit component as the 8 bits a window or a picture file shows, by bit
// replication: 0 stays 0 and 63 becomes 255.
constexpr uint8_t dacTo8Bit(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// A colour table entry as the 8-bit components shown.
struct Rgb8 {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb8&) const = default;
};
constexpr Rgb8 toRgb8(DacColor c) { return {dacTo8Bit(c.red), dacTo8Bit(c.green), dacTo8Bit(c.blue)}; }
using VideoMemory = std::array<uint8_t, kScreenBytes>;

// ---- Mouse driver state, as the driver keeps it between polls ----------
struct ButtonCounter {
    int16_t count = 0;  // since the last query of this kind
    int16_t x = 0, y = 0;  // driver units at the last event
    bool shifted = false;  // a Shift key was held at the last event
};
struct MouseDriver {
    int16_t x = 320, y = 100;  // driver units: x 0..639, y 0..199
    uint16_t buttons = 0;      // bit 0 left, bit 1 right, bit 2 middle
    int16_t cursorLevel = -1;  // visible when 0; reset leaves it hidden
    std::array<ButtonCounter, 3> presses{};
    std::array<ButtonCounter, 3> releases{};
    // Wheel notches since the last query, as wheel drivers count them:
    // positive towards the user (down), negative away (up).
    int16_t wheel = 0;
};

// What a backend reports back into the machine. Positions are screen
// pixels (0..319, 0..199); the driver stores x in its 640-unit scale.
class Machine;

class Backend {
public:
    virtual ~Backend() = default;
    // Open the window (graphics) or close it (text). False when no display
    // can be opened.
    virtual bool setVideoMode(uint8_t mode) = 0;
    // Video memory or the colour table changed, or the pointer was shown or
    // hidden: show the machine's current picture.
    virtual void refresh(const Machine& machine) = 0;
    // The program copied a new picture into video memory.
    virtual void present(const Machine& machine) { refresh(machine); }
    // Collect pending input into the machine. With wait set, block until
    // at least one event arrived (the caller then looks again).
    virtual void pump(Machine& machine, bool wait) = 0;
    // Idle yield after a poll that found nothing: about a millisecond.
    virtual void idle() = 0;
    // Idle yield when the program has named the moment it next has work
    // (clock time `at`): may last until then, never past it.
    virtual void idleUntil(uint32_t at) {
        (void)at;
        idle();
    }
    virtual uint32_t clockMs() = 0;
    virtual void delayMs(uint32_t ms) = 0;
    // Whether a pointing device is there (the INT 33h vector test).
    virtual bool mouseInstalled() const { return true; }
    // Why the last setVideoMode failed, for a one-line message.
    virtual const char* lastError() const { return "no display"; }
    virtual int16_t mouseButtonCount() const { return 3; }
    // The window's title, in UTF-8. Called only when it changes.
    virtual void setTitle(const std::string& /*utf8*/) {}
    // Whether the program holds work not yet saved (a page asks before it
    // is closed then). Called only when it changes.
    virtual void unsavedWork(bool /*unsaved*/) {}
    // Whether the program reads typed text (a name prompt): a host whose
    // keyboard shows only when asked for (a touch screen's) shows it then.
    // Called only when it changes.
    virtual void typingText(bool /*typing*/) {}
    // The host's clipboard as text. A host without one keeps the text here,
    // so that it still travels between the program's own commands.
    virtual std::string clipboardText() { return clipboard_; }
    virtual void setClipboardText(const std::string& text) { clipboard_ = text; }

private:
    std::string clipboard_;
};

// The machine itself: the state that the BIOS, the VGA and the drivers keep.
class Machine {
public:
    VideoMemory video{};
    Dac dac{};
    MouseDriver mouse{};
    uint8_t mode = kModeText;

    // Input from the backend.
    void keyChar(uint8_t code);          // an ordinary key: its character code
    void keyExtended(uint8_t scanCode);  // an extended key: 0, then the scan code
    void pointerMoved(int screenX, int screenY);
    void buttonPressed(int button);   // 0 left, 1 right, 2 middle
    void buttonReleased(int button);
    void closeRequested();  // the user closed the window
    // The wheel turned by that many notches: positive towards the user.
    void wheelTurned(int notches);
    // Something outside the program (another page of the site) stored or
    // removed a file of the working folder, which already holds the new
    // state: whoever watches a file looks at it now.
    void filesChangedElsewhere();
    // Whether a Shift key is held, as the BIOS's shift flags tell; a press
    // notes it (the board editor's Shift + click).
    void shiftChanged(bool held) { shiftHeld_ = held; }
    // The pointer went out of the window. A pointer resting on the top or
    // bottom row scrolls the board editor; one that has left the window
    // must not go on doing so while the user works elsewhere, so it steps
    // off those rows.
    void pointerLeftWindow();

    bool keyWaiting() const { return keyHead_ != keyTail_; }
    int takeKey();  // -1 when none
    bool closePending() const { return closeFlag_; }
    bool takeClose();
    bool pointerVisible() const { return mouse.cursorLevel >= 0; }
    // Pointer position in screen pixels.
    int pointerX() const { return fromDriverUnits(mouse.x, mouse.y).x; }
    int pointerY() const { return fromDriverUnits(mouse.x, mouse.y).y; }
    // Something arrived since the last call: input is not idle.
    bool takeActivity();
    // How many key presses, pointer moves and button changes have come;
    // the count wraps around.
    uint32_t inputCount() const { return inputCount_; }
    // How many notices of files changed elsewhere have come; wraps around.
    uint32_t filesChangedCount() const { return filesChanged_; }

    void resetInput();

private:
    static constexpr unsigned kKeyRing = 64;  // a BIOS-like type-ahead ring
    std::array<uint8_t, kKeyRing> keys_{};
    unsigned keyHead_ = 0, keyTail_ = 0;
    bool closeFlag_ = false;
    bool shiftHeld_ = false;
    bool activity_ = false;
    uint32_t inputCount_ = 0;
    uint32_t filesChanged_ = 0;
    void pushKeyByte(uint8_t b);
    void inputArrived();
};

// ---- The services the editors call -------------------------------------

// Install a backend (not owned). Resets the machine: text mode, black
// colour table, empty video memory, no keys, mouse driver reset.
void useBackend(Backend* backend);
Backend* backend();
Machine& machine();

// INT 10h AH=00h. Returns false when graphics could not be started.
bool setVideoMode(uint8_t mode);
// Why graphics could not be started.
const char* videoError();
// A000:0000.
uint8_t* videoMemory();
// Video memory was written: show it.
void videoMemoryUpdated();
// Ports 3C8h / 3C9h.
void setDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

// INT 33h.
// Lets a user (or a test) run as if no mouse driver were loaded.
void setMouseDisabled(bool disabled);
bool mouseVectorInstalled();                     // INT 21h AH=35h AL=33h
int16_t mouseReset(int16_t& buttons);            // function 0
void mouseShowCursor();                          // function 1
void mouseHideCursor();                          // function 2
uint16_t mouseState(int16_t& x, int16_t& y);     // function 3
uint16_t mousePressInfo(int16_t button, int16_t& count, int16_t& x, int16_t& y);    // 5
uint16_t mouseReleaseInfo(int16_t button, int16_t& count, int16_t& x, int16_t& y);  // 6
// How many presses, of all buttons, the press counts hold that function 5
// has not yet been asked for. Takes nothing: they are still there for it.
int mousePressesWaiting();
// Whether a Shift key was held at the button's last press.
bool mousePressShifted(int16_t button);
// The wheel's notches since the last call (positive towards the user), as
// the wheel drivers' extension of function 3 reports them; 0 without a
// mouse. Questions and prompts take no wheel: notches turned while one
// waits for a key are dropped.
int16_t mouseWheelNotches();

// The host's clipboard, as text. Empty when it holds no text.
std::string clipboardText();
void setClipboardText(const std::string& text);

// Console. getch returns kCloseRequest when the window was closed while it
// waited, or when the program is asked to end (pc/signals.h); dialogues
// treat that as their cancel answer. An INT signal is a close request.
constexpr int kCloseRequest = -1;
bool kbhit();
int getch();
// The window's close button was pressed since the last call (main loops
// turn this into their quit command).
bool takeCloseRequest();
// Whether the window is being closed, without taking the request.
bool closeRequestWaiting();

// The window's title, in the host's text (UTF-8). Nothing happens when it
// is already the title.
void setWindowTitle(std::string_view utf8);
// Whether the document holds unsaved changes; the host hears of each change.
void noteUnsavedWork(bool unsaved);

// While one lives, the program reads a line of typed text (a name); the
// host hears when that starts and when it ends.
class TypingText {
public:
    TypingText();
    ~TypingText();
    TypingText(const TypingText&) = delete;
    TypingText& operator=(const TypingText&) = delete;
};

// Clock.
uint32_t clockMs();
void delayMs(uint32_t ms);
// The program has nothing to do before the clock reaches `at` unless input
// comes (an animation's next frame is due then): the idle yield of the next
// key test that finds nothing may last until that moment, and no longer.
// Holds for that one key test; of several moments named before it, the
// earliest counts.
void wakeAt(uint32_t at);
// The program has nothing to do of its own accord: the next key test that
// finds nothing may rest until input comes, or kLongestRestMs at most.
constexpr uint32_t kLongestRestMs = 1000;
void restUntilInput();

}  // namespace pc
