// The machine shown in a real desktop window through SDL2.
//
// Mode 13h opens the window (SDL starts then, not before, so that a program
// that ends in text mode never touches the display); mode 03h closes it.
// The picture is shown 4:3, sharp, as large as the window allows, between
// black bars; the pointer is mapped back through the same scaling. Alt+Enter
// toggles full screen. Closing the window is a quit request to the program.
//
// Presents are gathered: refresh() only notes that the picture changed, and
// the window is repainted the next time the program looks at its input or
// waits. A hide / present / show sequence therefore reaches the screen as
// one picture, without the pointer blinking.
//
// The window is drawn through its own pixels (SDL's window surface), not a
// renderer: only the parts of the picture that changed are scaled into it
// and sent to the screen (pc/window_painter.h). A renderer presents the
// whole window every time, which a software OpenGL spends most of its
// time on when a small animation is all that moves.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "pc/pc.h"
#include "pc/sdl/keymap.h"
#include "pc/window_painter.h"

struct SDL_Window;

namespace pc {

class SdlBackend final : public Backend {
public:
    enum class Layout : uint8_t {
        Detect,  // US table when the host layout is US, the host's text otherwise
        Us,
        Host,
    };

    explicit SdlBackend(std::string title, Layout layout = Layout::Detect);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool setVideoMode(uint8_t mode) override;
    void refresh(const Machine& machine) override;
    void pump(Machine& machine, bool wait) override;
    void idle() override;
    void idleUntil(uint32_t at) override;
    uint32_t clockMs() override;
    void delayMs(uint32_t ms) override;
    const char* lastError() const override { return error_.c_str(); }
    void setTitle(const std::string& utf8) override;
    // The desktop's clipboard (before the window opens, the program's own).
    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;

    // For tests and tools.
    SDL_Window* window() const { return window_; }
    sdl::KeyboardLayout keyboardLayout() const { return keys_.layout(); }
    // The window's output pixels (0xAARRGGBB) as they are shown.
    bool readOutput(std::vector<uint32_t>& pixels, int& width, int& height);
    // What the window has sent to the screen: how many updates, how many
    // of its pixels in all, and the rectangles of the last update.
    struct ScreenUpdates {
        uint64_t count = 0;
        uint64_t pixels = 0;
        std::vector<Rect> last;
    };
    const ScreenUpdates& screenUpdates() const { return updates_; }

private:
    bool openWindow();
    void closeWindow();
    void detectLayout();
    bool takeEvents(Machine& machine);  // true when there were any
    void handle(Machine& machine, const SDL_Event& event);
    void handleKeyDown(Machine& machine, const SDL_Event& event);
    void pointerTo(Machine& machine, int windowX, int windowY);
    void toggleFullScreen();
    // Bring the window up to date: picture changes and repaints.
    void flush();
    // The size of the window's pixels; zero when it has none.
    Size outputSize();
    // Waits up to ms for an event, kept for the next look at the input.
    void waitIdle(int ms);

    std::string title_;
    Layout layoutChoice_;
    sdl::KeyTranslator keys_;
    std::string error_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastSystemPoll_{};
    std::chrono::steady_clock::time_point lastBusy_{};  // last input or picture

    SDL_Window* window_ = nullptr;
    bool startedVideo_ = false;

    const Machine* shown_ = nullptr;  // whose picture the window shows
    bool pictureChanged_ = false;     // the picture must be looked at again
    bool repaint_ = false;            // the whole window must be drawn again
    WindowPainter painter_;
    // The window's pixels as the painter draws them, converted into the
    // window surface's format rectangle by rectangle.
    std::vector<uint32_t> windowPixels_;
    Size windowPixelsSize_;
    ScreenUpdates updates_;
    // An event that arrived while idle() waited; handled first next time.
    std::optional<SDL_Event> waitingEvent_;
};

}  // namespace pc
