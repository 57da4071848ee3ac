// The machine shown on a browser page: a 2D canvas for the picture, the
// page's keyboard and mouse events for input (built with emscripten).
//
// The page's script (host.js) collects the events into a queue; pump()
// takes them from there. The blocking waits of the programs (a key read,
// the paced main loop, an idle poll) hand the browser its turn through
// ASYNCIFY, waking early when an event comes, so the programs keep their
// loops as they are and the tab stays alive.
//
// The picture is shown 4:3, sharp, as large as the page's stage allows,
// between black bars, through the same geometry as the desktop window; the
// pointer is mapped back through it. Presents are gathered as in the
// window: the canvas gets the picture the next time the program looks at
// its input or waits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/keymap.h"
#include "pc/pc.h"
#include "pc/window_geometry.h"

namespace pc {

class WebBackend final : public Backend {
public:
    WebBackend();

    bool setVideoMode(uint8_t mode) override;
    void refresh(const Machine& machine) override;
    void pump(Machine& machine, bool wait) override;
    void idle() override;
    void idleUntil(uint32_t at) override;
    uint32_t clockMs() override;
    void delayMs(uint32_t ms) override;
    void setTitle(const std::string& utf8) override;
    void unsavedWork(bool unsaved) override;
    // The page's clipboard; the program's own copy when the browser would
    // not read it.
    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;
    void typingText(bool typing) override;

private:
    bool takeEvents(Machine& machine);  // true when there were any
    void handleKey(Machine& machine, int flags);
    void buttonEvent(Machine& machine, bool down, const int* fields);
    void pointerTo(Machine& machine, int stageX, int stageY);
    void layout();
    // Bring the canvas up to date.
    void flush();

    double start_;
    double lastBusy_ = 0;  // last input or picture
    bool graphics_ = false;
    const Machine* shown_ = nullptr;
    bool pictureChanged_ = false;
    Size stage_{};
    std::array<uint32_t, kScreenBytes> pixels_{};  // RGBA bytes, as the canvas takes them
    std::array<char, 64> code_{}, key_{};  // the key event's code and key
};

}  // namespace pc
