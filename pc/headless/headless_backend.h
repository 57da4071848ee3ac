// A machine without a window, for tests and tools: input comes from a
// script of timed events, time is virtual and advances only when the
// program waits or idles, and every presented picture is recorded.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace pc {

// Thrown when the program waits for input that the script will never give,
// so a test fails instead of hanging.
struct ScriptEnded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct RecordedFrame {
    VideoMemory video{};
    Dac dac{};
    uint32_t at = 0;  // virtual milliseconds
    bool pointerVisible = false;
    int pointerX = 0, pointerY = 0;
};

class HeadlessBackend final : public Backend {
public:
    enum class Kind { Char, Extended, Move, Press, Release, Close, Snapshot, Signal, Call, Shift, Wheel };
    struct Event {
        uint32_t at;
        Kind kind;
        int a = 0, b = 0;
        std::string path = {};  // Snapshot: where the picture goes
        std::function<void()> call = {};  // Call: what to run
    };

    HeadlessBackend();

    // ---- Script building. Each event is scheduled `gap` milliseconds
    // after the previous one (so that it arrives in a poll of its own).
    HeadlessBackend& gap(uint32_t ms);
    HeadlessBackend& wait(uint32_t ms);  // a pause before the next event
    HeadlessBackend& key(int keyCode);   // character, or 256 + scan code
    HeadlessBackend& text(const std::string& s);
    HeadlessBackend& move(int x, int y);  // screen pixels
    HeadlessBackend& press(int button);
    HeadlessBackend& release(int button);
    HeadlessBackend& click(int x, int y, int button = 0);
    // The wheel turns that many notches: positive towards the user (down).
    HeadlessBackend& wheel(int notches);
    // A Shift key goes down (true) or up.
    HeadlessBackend& shift(bool held);
    HeadlessBackend& close();
    // The host sends the program a signal (SIGTERM, SIGHUP, SIGINT).
    HeadlessBackend& signal(int number);
    // Runs f at that moment of the run (a test looks at the files then).
    HeadlessBackend& then(std::function<void()> f);
    // Write what the screen shows at that moment as a PNG in the monitor's
    // 4:3 shape (for documentation pictures).
    HeadlessBackend& snapshot(const std::string& path);
    HeadlessBackend& add(const Event& e);
    // How long the program may keep polling after the last event before
    // the run is stopped with ScriptEnded.
    HeadlessBackend& idleLimit(uint32_t ms);

    // ---- Machine options.
    HeadlessBackend& withoutMouse();
    HeadlessBackend& withoutDisplay();
    // Presented pictures are not kept (frames() stays empty): for long runs
    // that never look at them, which would otherwise copy every picture.
    HeadlessBackend& withoutRecording();

    // ---- What happened.
    const std::vector<RecordedFrame>& frames() const { return recorded_; }
    const RecordedFrame& lastFrame() const;
    bool scriptDone() const { return next_ == script_.size(); }
    // When the last event scheduled so far comes (a test's time line).
    uint32_t scriptTime() const { return scriptTime_; }
    uint32_t now() const { return clock_; }
    // The modes set, in order (0x13 on start, 0x03 on return to text).
    const std::vector<uint8_t>& modes() const { return modeLog_; }
    // The window titles set, in order (UTF-8); empty before the first.
    const std::vector<std::string>& titles() const { return titles_; }
    std::string title() const { return titles_.empty() ? std::string() : titles_.back(); }
    // Whether the program reads typed text now.
    bool typing() const { return typing_; }

    // ---- Backend.
    bool setVideoMode(uint8_t mode) override;
    void refresh(const Machine&) override {}
    void present(const Machine& machine) override;
    void pump(Machine& machine, bool wait) override;
    void idle() override;
    uint32_t clockMs() override { return clock_; }
    void delayMs(uint32_t ms) override { clock_ += ms; }
    bool mouseInstalled() const override { return hasMouse_; }
    const char* lastError() const override { return "no display (headless run without one)"; }
    void setTitle(const std::string& utf8) override { titles_.push_back(utf8); }
    void typingText(bool typing) override { typing_ = typing; }

private:
    std::vector<Event> script_;
    size_t next_ = 0;
    uint32_t scriptTime_ = 0;
    uint32_t eventGap_ = 20;
    uint32_t clock_ = 0;
    uint32_t limitAfterScript_ = 10000;
    bool hasMouse_ = true;
    bool hasDisplay_ = true;
    bool recording_ = true;
    std::vector<RecordedFrame> recorded_;
    std::vector<uint8_t> modeLog_;
    std::vector<std::string> titles_;
    bool typing_ = false;

    void deliver(Machine& machine, const Event& e);
    void checkExhausted() const;
};

}  // namespace pc
