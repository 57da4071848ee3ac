#include "pc/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "pc/window_geometry.h"
#include "pc/sdl/x11_errors.h"
#include "pc/signals.h"
#include "pc/window_picture.h"

namespace pc {

namespace {

constexpr int kWindowWidth = 960;  // a comfortable 3x the 320 x 240 shape
constexpr int kWindowHeight = 720;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
// Waiting for events wakes up this often even when none come.
constexpr int kWaitSliceMs = 100;
constexpr auto kSystemPollInterval = std::chrono::milliseconds(1);
// An idle poll yields about a millisecond while the program is at work
// (input coming, pictures shown). Once nothing has happened for a while
// it waits longer, but any input ends that wait at once, so nothing the
// user sees or times changes; the processor just stays asleep.
constexpr int kBusyIdleMs = 1;
constexpr auto kQuietAfter = std::chrono::milliseconds(100);
constexpr int kQuietIdleMs = 50;

// Driver button numbers (0 left, 1 right, 2 middle); -1 for other buttons.
int driverButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// SDL counts a turn that scrolls up as positive, the driver one towards
// the user (scrolling down). Natural scrolling stays as the system set it,
// as the browser keeps it.
int wheelNotches(const SDL_MouseWheelEvent& wheel) { return -wheel.y; }

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// A desktop with no display named has nothing to show a window on. (Asking
// SDL anyway would print the Wayland client's complaints and end on a
// driver that shows nothing.)
bool noDisplayNamed() {
#if defined(__unix__) && !defined(__APPLE__)
    return !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY") && !envSet("SDL_VIDEODRIVER");
#else
    return false;
#endif
}

// SDL 2.26 falls back to drivers that show nothing; only a user who names
// one of them gets it.
bool invisibleDriver(const char* name) {
    if (!name || envSet("SDL_VIDEODRIVER")) return false;
    return SDL_strcasecmp(name, "offscreen") == 0 || SDL_strcasecmp(name, "dummy") == 0 ||
           SDL_strcasecmp(name, "evdev") == 0;
}

void deliver(Machine& machine, sdl::PcKey key) {
    switch (key.kind) {
        case sdl::PcKey::Kind::Char: machine.keyChar(key.code); break;
        case sdl::PcKey::Kind::Extended: machine.keyExtended(key.code); break;
        case sdl::PcKey::Kind::None: break;
    }
}

sdl::KeyboardLayout chosenLayout(SdlBackend::Layout choice) {
    return choice == SdlBackend::Layout::Host ? sdl::KeyboardLayout::Host : sdl::KeyboardLayout::Us;
}

}  // namespace

SdlBackend::SdlBackend(std::string title, Layout layout)
    : title_(std::move(title)),
      layoutChoice_(layout),
      keys_(chosenLayout(layout)),
      start_(std::chrono::steady_clock::now()) {}

SdlBackend::~SdlBackend() { closeWindow(); }

bool SdlBackend::setVideoMode(uint8_t mode) {
    if (mode == kModeGraphics) return window_ || openWindow();
    if (mode == kModeText) {
        closeWindow();
        return true;
    }
    error_ = "video mode not supported";
    return false;
}

bool SdlBackend::openWindow() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // An editor is no game: let the screen saver run, and don't ask the
        // compositor to step aside for a window.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // The programs take TERM, HUP and INT themselves (pc/signals.h).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (noDisplayNamed()) {
            error_ = "cannot open a window: no display (DISPLAY is not set)";
            return false;
        }
        sdl::ignoreEventsSentToGoneWindows();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        startedVideo_ = true;
        if (invisibleDriver(SDL_GetCurrentVideoDriver())) {
            error_ = "cannot open a window: no display found";
            closeWindow();
            return false;
        }
        // X11 sends the changed rectangles of a window's own pixels to the
        // screen (shared memory where it can); SDL would otherwise put a
        // renderer behind the window surface, which presents the whole
        // window at every update. Drivers without pixels of their own
        // (Wayland) keep SDL's choice. A user's setting wins.
        if (SDL_strcasecmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                               kWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_ || !SDL_GetWindowSurface(window_)) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        closeWindow();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    // The driver draws its own pointer into the picture.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    detectLayout();
    pictureChanged_ = true;
    repaint_ = true;
    return true;
}

void SdlBackend::closeWindow() {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    shown_ = nullptr;
    waitingEvent_.reset();
    if (startedVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        startedVideo_ = false;
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
}

void SdlBackend::detectLayout() {
    if (layoutChoice_ != Layout::Detect) return;
    bool us = sdl::layoutIsUs([](SDL_Scancode sc) { return SDL_GetKeyFromScancode(sc); });
    keys_.setLayout(us ? sdl::KeyboardLayout::Us : sdl::KeyboardLayout::Host);
}

void SdlBackend::setTitle(const std::string& utf8) {
    title_ = utf8;
    if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlBackend::refresh(const Machine& machine) {
    shown_ = &machine;
    pictureChanged_ = true;
    lastBusy_ = std::chrono::steady_clock::now();
}

void SdlBackend::pump(Machine& machine, bool wait) {
    if (!window_) {
        // No window, no keyboard: a key read would never end, so it is
        // answered like a closed window.
        if (wait) machine.closeRequested();
        return;
    }
    shown_ = &machine;
    bool handled = takeEvents(machine);
    SDL_Event event;
    // A signal ends the wait too: the program must look at it.
    while (wait && !handled && !signalPending()) {
        flush();
        // Into a real event: waiting with a null event and polling afterwards
        // loses events in SDL 2.26.
        if (SDL_WaitEventTimeout(&event, kWaitSliceMs)) {
            handle(machine, event);
            handled = true;
            takeEvents(machine);
        }
    }
    flush();
}

bool SdlBackend::takeEvents(Machine& machine) {
    // The editors look at the mouse several times a pass; asking the window
    // system once a millisecond is enough for all of them, and keeps an idle
    // loop from spending its time in system calls.
    auto now = std::chrono::steady_clock::now();
    if (now - lastSystemPoll_ >= kSystemPollInterval) {
        SDL_PumpEvents();
        lastSystemPoll_ = now;
    }
    bool any = false;
    if (waitingEvent_) {
        handle(machine, *waitingEvent_);
        waitingEvent_.reset();
        any = true;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        handle(machine, event);
        any = true;
    }
    return any;
}

void SdlBackend::handle(Machine& machine, const SDL_Event& event) {
    lastBusy_ = std::chrono::steady_clock::now();
    switch (event.type) {
        case SDL_QUIT: machine.closeRequested(); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) machine.pointerLeftWindow();
            repaint_ = true;
            break;
        case SDL_KEYMAPCHANGED: detectLayout(); break;
        case SDL_KEYDOWN: handleKeyDown(machine, event); break;
        case SDL_TEXTINPUT:
            for (char c : keys_.text(event.text.text)) machine.keyChar(static_cast<uint8_t>(c));
            break;
        case SDL_MOUSEMOTION: pointerTo(machine, event.motion.x, event.motion.y); break;
        case SDL_MOUSEWHEEL: machine.wheelTurned(wheelNotches(event.wheel)); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = driverButton(event.button.button);
            if (button < 0) break;
            // The driver records the position of each press and release.
            pointerTo(machine, event.button.x, event.button.y);
            machine.shiftChanged((SDL_GetModState() & KMOD_SHIFT) != 0);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                machine.buttonPressed(button);
            else
                machine.buttonReleased(button);
            break;
        }
        default: break;
    }
}

std::string SdlBackend::clipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return Backend::clipboardText();
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

void SdlBackend::setClipboardText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0) Backend::setClipboardText(text);
}

void SdlBackend::handleKeyDown(Machine& machine, const SDL_Event& event) {
    const SDL_Keysym& k = event.key.keysym;
    if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT)) {
        if (!event.key.repeat) toggleFullScreen();
        return;  // the window's key, not the program's
    }
    deliver(machine, keys_.keyDown(k.scancode, k.sym, k.mod));
}

void SdlBackend::pointerTo(Machine& machine, int windowX, int windowY) {
    Size window;
    SDL_GetWindowSize(window_, &window.w, &window.h);
    ScreenPoint p = windowToScreen(windowX, windowY, window, outputSize());
    int oldX = machine.pointerX(), oldY = machine.pointerY();
    machine.pointerMoved(p.x, p.y);
    if (machine.pointerVisible() && (machine.pointerX() != oldX || machine.pointerY() != oldY))
        pictureChanged_ = true;
}

void SdlBackend::toggleFullScreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    repaint_ = true;
}

Size SdlBackend::outputSize() {
    const SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    return surface ? Size{surface->w, surface->h} : Size{};
}

void SdlBackend::flush() {
    if (!window_ || !(pictureChanged_ || repaint_)) return;
    // After a resize SDL makes a new surface here. Without one the window
    // stays out of date until the next look.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    if (pictureChanged_ && shown_) painter_.show(*shown_);
    if (repaint_) painter_.repaintAll();
    pictureChanged_ = false;
    repaint_ = false;
    const Size size{surface->w, surface->h};
    if (size != windowPixelsSize_) {
        windowPixels_.assign(static_cast<size_t>(size.w) * static_cast<size_t>(size.h), 0);
        windowPixelsSize_ = size;
    }
    const std::vector<Rect>& painted = painter_.paint({windowPixels_.data(), size.w, size});
    if (painted.empty()) return;
    std::vector<SDL_Rect> rects;
    const int bytesPerPixel = surface->format->BytesPerPixel;
    for (const Rect& r : painted) {
        const uint32_t* from = windowPixels_.data() + static_cast<ptrdiff_t>(r.y) * size.w + r.x;
        auto* to = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(r.y) * surface->pitch +
                   static_cast<ptrdiff_t>(r.x) * bytesPerPixel;
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, size.w * 4, surface->format->format, to,
                          surface->pitch);
        rects.push_back({r.x, r.y, r.w, r.h});
        updates_.pixels += static_cast<uint64_t>(r.w) * static_cast<uint64_t>(r.h);
    }
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    ++updates_.count;
    updates_.last = painted;
}

bool SdlBackend::readOutput(std::vector<uint32_t>& pixels, int& width, int& height) {
    if (!window_) return false;
    flush();
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return false;
    width = surface->w;
    height = surface->h;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                             SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
}

void SdlBackend::idle() {
    flush();
    if (!window_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kBusyIdleMs));
        return;
    }
    bool quiet = std::chrono::steady_clock::now() - lastBusy_ >= kQuietAfter;
    waitIdle(quiet ? kQuietIdleMs : kBusyIdleMs);
}

void SdlBackend::idleUntil(uint32_t at) {
    // The program knows its next moment of work (it plays an animation):
    // until then only input can give it any, and input ends the wait, so
    // the wait need not stay short after a picture.
    if (!window_) return idle();
    flush();
    const auto left = static_cast<int32_t>(at - clockMs());
    if (left > 0) waitIdle(std::min(left, kQuietIdleMs));
}

void SdlBackend::waitIdle(int ms) {
    if (waitingEvent_) return;
    // Into a real event, kept for the next look at the input: the wait must
    // not reorder events (a key's text follows its key-down).
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms)) waitingEvent_ = event;
}

uint32_t SdlBackend::clockMs() {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SdlBackend::delayMs(uint32_t ms) {
    flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace pc
