#include "pc/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "pc/signals.h"
#include "pc/window_picture.h"

// The page's side (host.js) keeps the event queue, the canvas and the stage.
// clang-format off
EM_JS(int, quobble_next_event, (int* fields, char* code, char* key, int textSize), {
    return Module.quobbleHost.nextEvent(fields, code, key, textSize);
});
EM_JS(void, quobble_stage_size, (int* size), {
    Module.quobbleHost.stageSize(size);
});
EM_JS(void, quobble_place_canvas, (int x, int y, int w, int h), {
    Module.quobbleHost.placeCanvas(x, y, w, h);
});
EM_JS(void, quobble_show_picture, (const uint32_t* rgba), {
    Module.quobbleHost.showPicture(rgba);
});
EM_JS(void, quobble_show_graphics, (int on), {
    Module.quobbleHost.showGraphics(on);
});
EM_JS(void, quobble_set_title, (const char* utf8), {
    Module.quobbleHost.setTitle(UTF8ToString(utf8));
});
EM_JS(void, quobble_unsaved_work, (int unsaved), {
    Module.quobbleHost.unsavedWork(unsaved);
});
// The page's clipboard (host.js tells the meaning of the length).
EM_ASYNC_JS(char*, quobble_read_clipboard, (int* length), {
    return await Module.quobbleHost.readClipboard(length);
});
EM_ASYNC_JS(void, quobble_write_clipboard, (const char* utf8, int length), {
    await Module.quobbleHost.writeClipboard(UTF8ToString(utf8, length));
});
EM_JS(void, quobble_typing_text, (int typing), {
    Module.quobbleHost.typingText(typing);
});
// Resolves after ms, or at once when an event comes.
EM_ASYNC_JS(void, quobble_wait_for_input, (int ms), {
    await Module.quobbleHost.waitForInput(ms);
});
// clang-format on

namespace pc {

namespace {

// What host.js puts in an event's first field.
enum EventType : int {
    kNone = 0,
    kKeyDown = 1,
    kPointerMove = 2,
    kButtonDown = 3,
    kButtonUp = 4,
    kPointerLeft = 5,
    kStageResized = 6,
    kFilesChangedElsewhere = 20,  // another page of the site stored or removed a file
    kWheel = 21,                  // notches, towards the user positive
};
// What host.js says instead of a clipboard's length.
constexpr int kClipboardRefused = -1, kClipboardTooLarge = -2;
// A key event's modifier bits.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kCapsLock = 8, kNumLock = 16;

// Waiting for events wakes up this often even when none come.
constexpr int kWaitSliceMs = 100;
// As in the desktop window: an idle poll yields about a millisecond while
// the program is at work, longer once nothing has happened for a while;
// any event ends the wait at once.
constexpr int kBusyIdleMs = 1;
constexpr double kQuietAfterMs = 100;
constexpr int kQuietIdleMs = 50;

void deliver(Machine& machine, PcKey key) {
    switch (key.kind) {
        case PcKey::Kind::Char: machine.keyChar(key.code); break;
        case PcKey::Kind::Extended: machine.keyExtended(key.code); break;
        case PcKey::Kind::None: break;
    }
}

}  // namespace

WebBackend::WebBackend() : start_(emscripten_get_now()) {}

bool WebBackend::setVideoMode(uint8_t mode) {
    if (mode != kModeGraphics && mode != kModeText) return false;
    graphics_ = mode == kModeGraphics;
    quobble_show_graphics(graphics_ ? 1 : 0);
    if (graphics_) layout();
    return true;
}

void WebBackend::refresh(const Machine& machine) {
    shown_ = &machine;
    pictureChanged_ = true;
    lastBusy_ = emscripten_get_now();
}

void WebBackend::pump(Machine& machine, bool wait) {
    if (!graphics_) {
        // No picture, no keyboard: a key read would never end, so it is
        // answered like a closed window.
        if (wait) machine.closeRequested();
        return;
    }
    shown_ = &machine;
    bool handled = takeEvents(machine);
    // A signal ends the wait too: the program must look at it.
    while (wait && !handled && !signalPending()) {
        flush();
        quobble_wait_for_input(kWaitSliceMs);
        handled = takeEvents(machine);
    }
    flush();
}

bool WebBackend::takeEvents(Machine& machine) {
    bool any = false;
    int fields[5] = {};
    while (int type = quobble_next_event(fields, code_.data(), key_.data(), static_cast<int>(code_.size()))) {
        any = true;
        lastBusy_ = emscripten_get_now();
        switch (type) {
            case kKeyDown: handleKey(machine, fields[1]); break;
            case kPointerMove: pointerTo(machine, fields[1], fields[2]); break;
            case kButtonDown:
            case kButtonUp: buttonEvent(machine, type == kButtonDown, fields); break;
            case kPointerLeft: machine.pointerLeftWindow(); break;
            case kStageResized: layout(); break;
            case kFilesChangedElsewhere: machine.filesChangedElsewhere(); break;
            case kWheel: machine.wheelTurned(fields[1]); break;
            default: break;
        }
    }
    return any;
}

void WebBackend::handleKey(Machine& machine, int flags) {
    ShiftState s;
    s.shift = (flags & kShift) != 0;
    s.ctrl = (flags & kCtrl) != 0;
    s.alt = (flags & kAlt) != 0;
    s.capsLock = (flags & kCapsLock) != 0;
    s.numLock = (flags & kNumLock) != 0;
    deliver(machine, KeyTranslator::keyDownWithText(keyPlaceFromCode(code_.data()), s, key_.data()));
}

void WebBackend::buttonEvent(Machine& machine, bool down, const int* fields) {
    // The driver records the position of each press and release, and
    // whether Shift was held.
    pointerTo(machine, fields[2], fields[3]);
    machine.shiftChanged((fields[4] & kShift) != 0);
    if (down)
        machine.buttonPressed(fields[1]);
    else
        machine.buttonReleased(fields[1]);
}

void WebBackend::pointerTo(Machine& machine, int stageX, int stageY) {
    // The stage is laid out in CSS pixels, and the canvas placed in it
    // through the same arithmetic, so the stage is both the window and
    // the output here.
    ScreenPoint p = windowToScreen(stageX, stageY, stage_, stage_);
    int oldX = machine.pointerX(), oldY = machine.pointerY();
    machine.pointerMoved(p.x, p.y);
    if (machine.pointerVisible() && (machine.pointerX() != oldX || machine.pointerY() != oldY))
        pictureChanged_ = true;
}

void WebBackend::layout() {
    int size[2] = {};
    quobble_stage_size(size);
    stage_ = {size[0], size[1]};
    const Rect r = pictureRect(stage_);
    quobble_place_canvas(r.x, r.y, r.w, r.h);
}

void WebBackend::flush() {
    if (!pictureChanged_ || !shown_) return;
    composePicture(*shown_, pixels_.data(), kScreenWidth, rgbaFrom);
    quobble_show_picture(pixels_.data());
    pictureChanged_ = false;
}

void WebBackend::idle() {
    flush();
    const bool quiet = emscripten_get_now() - lastBusy_ >= kQuietAfterMs;
    quobble_wait_for_input(quiet ? kQuietIdleMs : kBusyIdleMs);
}

void WebBackend::idleUntil(uint32_t at) {
    // At work, the yields stay as short as ever. Once quiet, the program's
    // named moment of work is all it waits for: until then only input can
    // give it any, and input ends the wait at once, so the page sleeps that
    // long instead of waking the browser many times a second. A moment
    // already past still hands the browser its turn.
    if (emscripten_get_now() - lastBusy_ < kQuietAfterMs) return idle();
    flush();
    const auto left = static_cast<int32_t>(at - clockMs());
    quobble_wait_for_input(std::max(left, 0));
}

uint32_t WebBackend::clockMs() { return static_cast<uint32_t>(emscripten_get_now() - start_); }

void WebBackend::delayMs(uint32_t ms) {
    flush();
    emscripten_sleep(ms);
}

void WebBackend::setTitle(const std::string& utf8) { quobble_set_title(utf8.c_str()); }

void WebBackend::unsavedWork(bool unsaved) { quobble_unsaved_work(unsaved ? 1 : 0); }

std::string WebBackend::clipboardText() {
    int length = 0;
    char* bytes = quobble_read_clipboard(&length);
    if (length == kClipboardRefused) return Backend::clipboardText();
    if (length == kClipboardTooLarge) throw std::bad_alloc();
    std::unique_ptr<char, decltype(&std::free)> held(bytes, &std::free);
    return std::string(bytes, static_cast<size_t>(length));
}

void WebBackend::setClipboardText(const std::string& text) {
    // The program's own copy answers when the page may not read the
    // clipboard.
    Backend::setClipboardText(text);
    quobble_write_clipboard(text.data(), static_cast<int>(text.size()));
}

void WebBackend::typingText(bool typing) { quobble_typing_text(typing ? 1 : 0); }

}  // namespace pc
