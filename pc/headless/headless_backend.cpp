/*
 * The input script and virtual time behind a headless machine. Each builder call except gap, wait,
 * add, idleLimit and the without options moves scriptTime_ forward by eventGap_ and appends an
 * event due then. While running, pump delivers every event whose time has come. delayMs and idle
 * advance clock_, and when the program waits for input or idles past the script, ScriptEnded is
 * thrown instead of letting the run hang.
 */
#include "pc/headless/headless_backend.h"

#include "pc/headless/png_writer.h"
#include "pc/signals.h"

namespace pc {

HeadlessBackend::HeadlessBackend() = default;

// Sets the spacing only for events added after this call; events already in the script keep their
// times.
HeadlessBackend& HeadlessBackend::gap(uint32_t ms) {
    eventGap_ = ms;
    return *this;
}

// Moves the time line only; the next event's own gap is still added on top.
HeadlessBackend& HeadlessBackend::wait(uint32_t ms) {
    scriptTime_ += ms;
    return *this;
}

// Appends the event as given, with no gap added, so its own `at` decides when it comes.
HeadlessBackend& HeadlessBackend::add(const Event& e) {
    script_.push_back(e);
    return *this;
}

HeadlessBackend& HeadlessBackend::key(int keyCode) {
    scriptTime_ += eventGap_;
    // Codes of 256 and above are extended keys: 256 + 0x48 is delivered as extended scan 0x48.
    if (keyCode >= 256) return add({scriptTime_, Kind::Extended, keyCode - 256});
    return add({scriptTime_, Kind::Char, keyCode});
}

HeadlessBackend& HeadlessBackend::text(const std::string& s) {
    // Each byte becomes its own Char event one gap apart, so multi-byte UTF-8 arrives as separate
    // bytes.
    for (unsigned char c : s) key(c);
    return *this;
}

HeadlessBackend& HeadlessBackend::move(int x, int y) {
    scriptTime_ += eventGap_;
    return add({scriptTime_, Kind::Move, x, y});
}

HeadlessBackend& HeadlessBackend::press(int button) {
    scriptTime_ += eventGap_;
    return add({scriptTime_, Kind::Press, button});
}

HeadlessBackend& HeadlessBackend::shift(bool held) {
    scriptTime_ += eventGap_;
    return add({scriptTime_, Kind::Shift, held ? 1 : 0});
}

HeadlessBackend& HeadlessBackend::release(int button) {
    scriptTime_ += eventGap_;
    return add({scriptTime_, Kind::Release, button});
}

// Three events, each a gap apart: with a gap of 20 from time 0, the move comes at 20, the press at
// 40 and the release at 60.
HeadlessBackend& HeadlessBackend::click(int x, int y, int button) {
    return move(x, y).press(button).release(button);
}

HeadlessBackend& HeadlessBackend::wheel(int notches) {
    scriptTime_ += eventGap_;
    return add({scriptTime_, Kind::Wheel, notches});
}

HeadlessBackend& HeadlessBackend::close() {
    scriptTime_ += eventGap_;
    return add({scriptTime_, Kind::Close});
}

HeadlessBackend& HeadlessBackend::signal(int number) {
    scriptTime_ += eventGap_;
    return add({scriptTime_, Kind::Signal, number});
}

HeadlessBackend& HeadlessBackend::then(std::function<void()> f) {
    scriptTime_ += eventGap_;
    return add({scriptTime_, Kind::Call, 0, 0, {}, std::move(f)});
}

HeadlessBackend& HeadlessBackend::snapshot(const std::string& path) {
    scriptTime_ += eventGap_;
    return add({scriptTime_, Kind::Snapshot, 0, 0, path});
}

HeadlessBackend& HeadlessBackend::idleLimit(uint32_t ms) {
    limitAfterScript_ = ms;
    return *this;
}

HeadlessBackend& HeadlessBackend::withoutMouse() {
    hasMouse_ = false;
    return *this;
}

HeadlessBackend& HeadlessBackend::withoutDisplay() {
    hasDisplay_ = false;
    return *this;
}

HeadlessBackend& HeadlessBackend::withoutRecording() {
    recording_ = false;
    return *this;
}

// Throws logic_error when nothing has been recorded, which is also the case under
// withoutRecording.
const RecordedFrame& HeadlessBackend::lastFrame() const {
    if (recorded_.empty()) throw std::logic_error("no frame was presented");
    return recorded_.back();
}

bool HeadlessBackend::setVideoMode(uint8_t mode) {
    // Without a display, the graphics mode is refused and not logged, so modes() shows only the
    // modes that were accepted.
    if (mode == kModeGraphics && !hasDisplay_) return false;
    modeLog_.push_back(mode);
    return true;
}

// Copies the whole video memory and colour table for each frame, which is the cost that
// withoutRecording avoids.
void HeadlessBackend::present(const Machine& machine) {
    if (!recording_) return;
    RecordedFrame f;
    f.video = machine.video;
    f.dac = machine.dac;
    f.at = clock_;
    f.pointerVisible = machine.pointerVisible();
    f.pointerX = machine.pointerX();
    f.pointerY = machine.pointerY();
    recorded_.push_back(f);
}

void HeadlessBackend::deliver(Machine& machine, const Event& e) {
    switch (e.kind) {
    case Kind::Char: machine.keyChar(static_cast<uint8_t>(e.a)); break;
    case Kind::Extended: machine.keyExtended(static_cast<uint8_t>(e.a)); break;
    case Kind::Move: machine.pointerMoved(e.a, e.b); break;
    case Kind::Press: machine.buttonPressed(e.a); break;
    case Kind::Shift: machine.shiftChanged(e.a != 0); break;
    case Kind::Release: machine.buttonReleased(e.a); break;
    case Kind::Close: machine.closeRequested(); break;
    case Kind::Wheel: machine.wheelTurned(e.a); break;
    case Kind::Signal: noteSignal(e.a); break;
    case Kind::Call: e.call(); break;
    case Kind::Snapshot:
        // A picture that cannot be written stops the run with runtime_error rather than being
        // skipped silently.
        if (!writePng(e.path, machine.video, machine.dac, true)) throw std::runtime_error("cannot write " + e.path);
        break;
    }
}

// Applies only once every event has been delivered. With the last event at 60 and the default
// limit of 10000, an idle that brings clock_ past 10060 throws.
void HeadlessBackend::checkExhausted() const {
    if (next_ < script_.size()) return;
    uint32_t last = script_.empty() ? 0 : script_.back().at;
    if (clock_ > last + limitAfterScript_)
        throw ScriptEnded("the program kept running after the input script ended");
}

void HeadlessBackend::pump(Machine& machine, bool waitForEvent) {
    // A program waiting for input skips the virtual clock forward to the next event instead of
    // spinning until it arrives.
    if (waitForEvent && next_ < script_.size() && script_[next_].at > clock_) clock_ = script_[next_].at;
    // Waiting with the script used up and no signal pending can never end, so it throws.
    if (waitForEvent && next_ == script_.size() && !signalPending())
        throw ScriptEnded("the program waits for a key the input script does not give");
    while (next_ < script_.size() && script_[next_].at <= clock_) deliver(machine, script_[next_++]);
}

// Each idle costs one virtual millisecond, so idleLimit amounts to a count of idle calls after the
// last event.
void HeadlessBackend::idle() {
    ++clock_;
    checkExhausted();
}

}  // namespace pc
