/*
 * Keeps the one Machine and the backend currently installed, and turns the editors' BIOS, VGA, INT
 * 33h and console calls into reads and writes of that Machine plus calls on the backend. Input
 * flows from the backend's pump into the Machine (key ring, mouse counters, close and activity
 * flags); kbhit, getch and most mouse queries pump first and then read that state. Until
 * useBackend installs a real one, a null backend answers, and it cancels any blocking wait. A
 * moment named by wakeAt lasts until the next kbhit that finds no key.
 */
#include "pc/pc.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <utility>

#include "pc/signals.h"

namespace pc {

namespace {

// Stands in when no backend was installed: nothing is shown, no input comes.
class NullBackend final : public Backend {
public:
    bool setVideoMode(uint8_t) override { return false; }
    void refresh(const Machine&) override {}
    void pump(Machine& m, bool wait) override {
        // Nothing can ever arrive here, so a blocking wait would never end; the close flag makes
        // getch's next pass return kCloseRequest.
        if (wait) m.closeRequested();  // nobody can ever answer: cancel
    }
    void idle() override {}
    uint32_t clockMs() override { return now; }
    // Delays only advance this counter, so time passes without sleeping.
    void delayMs(uint32_t ms) override { now += ms; }
    bool mouseInstalled() const override { return false; }

private:
    uint32_t now = 0;
};

NullBackend nullBackend;
// Never null: useBackend falls back to nullBackend.
Backend* current = &nullBackend;
Machine theMachine;
// What the backend was last told, so setTitle and unsavedWork are called only on a change.
std::string shownTitle;
bool unsavedShown = false;
// The earliest moment named by wakeAt since kbhit last took it.
std::optional<uint32_t> wakeTime;

int clampInt(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

// ---- Machine --------------------------------------------------------------

void Machine::pushKeyByte(uint8_t b) {
    // One slot always stays empty so that full (tail + 1 == head) differs from empty (tail ==
    // head); the ring holds at most 63 bytes.
    unsigned next = (keyTail_ + 1) % kKeyRing;
    if (next == keyHead_) return;  // type-ahead full: the BIOS beeps and drops it
    keys_[keyTail_] = b;
    keyTail_ = next;
}

void Machine::keyChar(uint8_t code) {
    // A NUL character would read as the start of an extended key.
    if (code == 0) return;
    // Keep an extended key's two bytes together.
    if ((keyTail_ + 1) % kKeyRing == keyHead_) return;
    pushKeyByte(code);
    inputArrived();
}

void Machine::keyExtended(uint8_t scanCode) {
    // Both bytes go in or neither: with 61 used, 61 + 2 < 64 fills the ring to its 63; with 62
    // used the key is dropped.
    unsigned used = (keyTail_ + kKeyRing - keyHead_) % kKeyRing;
    if (used + 2 >= kKeyRing) return;
    pushKeyByte(0);
    pushKeyByte(scanCode);
    inputArrived();
}

// Each call returns one byte, so an extended key takes two calls: 0, then its scan code.
int Machine::takeKey() {
    if (keyHead_ == keyTail_) return -1;
    int b = keys_[keyHead_];
    keyHead_ = (keyHead_ + 1) % kKeyRing;
    return b;
}

void Machine::pointerMoved(int screenX, int screenY) {
    // The position is clamped to the screen before x is scaled; only a real change counts as
    // input, so repeated reports of one spot do not end an idle wait.
    int16_t nx = toDriverX(static_cast<int16_t>(clampInt(screenX, 0, kScreenWidth - 1)));
    int16_t ny = static_cast<int16_t>(clampInt(screenY, 0, kScreenHeight - 1));
    if (nx != mouse.x || ny != mouse.y) inputArrived();
    mouse.x = nx;
    mouse.y = ny;
}

void Machine::pointerLeftWindow() {
    // Only the edge rows step one row inward; x is kept.
    if (mouse.y == 0) pointerMoved(pointerX(), 1);
    if (mouse.y == kScreenHeight - 1) pointerMoved(pointerX(), kScreenHeight - 2);
}

void Machine::buttonPressed(int button) {
    // Other button numbers are ignored.
    if (button < 0 || button > 2) return;
    mouse.buttons |= static_cast<uint16_t>(1u << button);
    auto& c = mouse.presses[button];
    // The count stops at INT16_MAX instead of wrapping negative.
    if (c.count < INT16_MAX) ++c.count;
    c.x = mouse.x;
    c.y = mouse.y;
    c.shifted = shiftHeld_;
    inputArrived();
}

void Machine::buttonReleased(int button) {
    if (button < 0 || button > 2) return;
    mouse.buttons &= static_cast<uint16_t>(~(1u << button));
    auto& c = mouse.releases[button];
    if (c.count < INT16_MAX) ++c.count;
    c.x = mouse.x;
    c.y = mouse.y;
    inputArrived();
}

void Machine::wheelTurned(int notches) {
    if (notches == 0) return;
    // Unread notches add up, held within the int16 range.
    mouse.wheel = static_cast<int16_t>(clampInt(mouse.wheel + notches, INT16_MIN, INT16_MAX));
    inputArrived();
}

void Machine::filesChangedElsewhere() {
    ++filesChanged_;
    activity_ = true;
}

void Machine::inputArrived() {
    activity_ = true;
    ++inputCount_;
}

void Machine::closeRequested() {
    closeFlag_ = true;
    activity_ = true;
}

bool Machine::takeClose() {
    bool was = closeFlag_;
    closeFlag_ = false;
    return was;
}

bool Machine::takeActivity() {
    bool was = activity_;
    activity_ = false;
    return was;
}

// The input and file-change counts are not reset.
void Machine::resetInput() {
    keyHead_ = keyTail_ = 0;
    closeFlag_ = false;
    shiftHeld_ = false;
    activity_ = false;
    mouse = MouseDriver{};
}

// ---- Services -------------------------------------------------------------

void useBackend(Backend* b) {
    current = b ? b : &nullBackend;
    shownTitle.clear();
    unsavedShown = false;
    wakeTime.reset();
    forgetSignals();
    theMachine.video.fill(0);
    theMachine.dac.fill(DacColor{});
    theMachine.mode = kModeText;
    theMachine.resetInput();
}

Backend* backend() { return current; }
Machine& machine() { return theMachine; }

bool setVideoMode(uint8_t mode) {
    // A backend that refuses leaves the current mode as it was.
    if (!current->setVideoMode(mode)) return false;
    theMachine.mode = mode;
    // Only graphics mode clears video memory; text mode leaves it.
    if (mode == kModeGraphics) {
        // Setting the mode clears the screen and loads the adapter's own
        // palette; the editors program theirs right after.
        theMachine.video.fill(0);
        current->refresh(theMachine);
    }
    return true;
}

const char* videoError() { return current->lastError(); }

uint8_t* videoMemory() { return theMachine.video.data(); }

void videoMemoryUpdated() { current->present(theMachine); }

void setDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    // The DAC keeps six bits of each component.
    theMachine.dac[index] = DacColor{static_cast<uint8_t>(red & 63), static_cast<uint8_t>(green & 63),
                                     static_cast<uint8_t>(blue & 63)};
}

namespace {
bool mouseDisabled = false;
}

void setMouseDisabled(bool disabled) { mouseDisabled = disabled; }

// A mouse is there only if the backend has one and the user has not turned it off.
bool mouseVectorInstalled() { return !mouseDisabled && current->mouseInstalled(); }

int16_t mouseReset(int16_t& buttons) {
    // 0 means no driver and leaves `buttons` untouched; -1 means the driver is there.
    if (!mouseVectorInstalled()) return 0;
    auto& m = theMachine.mouse;
    m.cursorLevel = -1;
    m.x = 320;
    m.y = 100;
    m.presses = {};
    m.releases = {};
    m.wheel = 0;
    buttons = current->mouseButtonCount();
    return -1;
}

void mouseShowCursor() {
    auto& m = theMachine.mouse;
    // The level only climbs to 0, so extra shows do nothing; after two hides from visible (level
    // -2), two shows are needed.
    if (m.cursorLevel < 0) {
        ++m.cursorLevel;
        if (m.cursorLevel == 0) current->refresh(theMachine);
    }
}

void mouseHideCursor() {
    auto& m = theMachine.mouse;
    bool wasVisible = m.cursorLevel == 0;
    // The level stops at INT16_MIN instead of wrapping to visible.
    if (m.cursorLevel > INT16_MIN) --m.cursorLevel;
    if (wasVisible) current->refresh(theMachine);
}

namespace {
void pollInput() {
    current->pump(theMachine, false);
    // An interrupt from pc/signals.h becomes a close request.
    if (takeInterrupt()) theMachine.closeRequested();
}

uint16_t counterInfo(std::array<ButtonCounter, 3>& counters, int16_t button, int16_t& count, int16_t& x,
                     int16_t& y) {
    pollInput();
    // A valid button reports its counter and clears it; any other number reports a count of 0 and
    // the current position.
    if (button >= 0 && button <= 2) {
        auto& c = counters[button];
        count = c.count;
        x = c.x;
        y = c.y;
        c.count = 0;
    } else {
        count = 0;
        x = theMachine.mouse.x;
        y = theMachine.mouse.y;
    }
    return theMachine.mouse.buttons;
}
}  // namespace

uint16_t mouseState(int16_t& x, int16_t& y) {
    pollInput();
    x = theMachine.mouse.x;
    y = theMachine.mouse.y;
    return theMachine.mouse.buttons;
}

uint16_t mousePressInfo(int16_t button, int16_t& count, int16_t& x, int16_t& y) {
    return counterInfo(theMachine.mouse.presses, button, count, x, y);
}

uint16_t mouseReleaseInfo(int16_t button, int16_t& count, int16_t& x, int16_t& y) {
    return counterInfo(theMachine.mouse.releases, button, count, x, y);
}

bool mousePressShifted(int16_t button) {
    return button >= 0 && button < 3 && theMachine.mouse.presses[static_cast<size_t>(button)].shifted;
}

std::string clipboardText() { return current->clipboardText(); }

void setClipboardText(const std::string& text) {
    current->setClipboardText(text);
}

int16_t mouseWheelNotches() {
    pollInput();
    if (!mouseVectorInstalled()) return 0;
    // Reads the notches and zeroes them in one step.
    return std::exchange(theMachine.mouse.wheel, int16_t{0});
}

int mousePressesWaiting() {
    pollInput();
    int presses = 0;
    // Adds up the counts without clearing them, so function 5 still finds them.
    for (const ButtonCounter& c : theMachine.mouse.presses) presses += c.count;
    return presses;
}

bool kbhit() {
    pollInput();
    if (theMachine.keyWaiting()) return true;
    // Nothing happened since the last look: give the processor away for a
    // moment instead of spinning, or until the program's next moment of work.
    const std::optional<uint32_t> until = std::exchange(wakeTime, std::nullopt);
    if (!theMachine.takeActivity()) {
        if (until)
            current->idleUntil(*until);
        else
            current->idle();
    }
    return false;
}

int getch() {
    for (;;) {
        // Asked to end: every question is cancelled at once, so the program
        // comes back to its main loop and ends there.
        if (terminationSignal() != 0) return kCloseRequest;
        if (takeInterrupt()) theMachine.closeRequested();
        // Keys already typed are handed out before a pending close is reported.
        if (theMachine.keyWaiting()) return theMachine.takeKey();
        if (theMachine.takeClose()) return kCloseRequest;
        current->pump(theMachine, true);
        // A question or prompt has no use for the wheel, and the board must
        // not jump after it for a turn made while it waited.
        theMachine.mouse.wheel = 0;
    }
}

bool closeRequestWaiting() {
    pollInput();
    return theMachine.closePending();
}

bool takeCloseRequest() {
    pollInput();
    return theMachine.takeClose();
}

void setWindowTitle(std::string_view utf8) {
    if (utf8 == shownTitle) return;
    shownTitle = utf8;
    current->setTitle(shownTitle);
}

void noteUnsavedWork(bool unsaved) {
    if (unsaved == unsavedShown) return;
    unsavedShown = unsaved;
    current->unsavedWork(unsaved);
}

// The backend hears when typing starts, and the destructor tells it when it ends.
TypingText::TypingText() { current->typingText(true); }

TypingText::~TypingText() { current->typingText(false); }

uint32_t clockMs() { return current->clockMs(); }

void delayMs(uint32_t ms) { current->delayMs(ms); }

void wakeAt(uint32_t at) {
    // Each part of a pass may name its own moment: the first one due counts.
    if (!wakeTime || static_cast<int32_t>(at - *wakeTime) < 0) wakeTime = at;
}

// At most kLongestRestMs from now; any input ends the rest sooner.
void restUntilInput() { wakeAt(current->clockMs() + kLongestRestMs); }

}  // namespace pc
