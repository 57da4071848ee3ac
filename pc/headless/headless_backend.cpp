#include "pc/headless/headless_backend.h"

#include "pc/headless/png_writer.h"

namespace pc {

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend& HeadlessBackend::gap(uint32_t ms) {
    eventGap = ms;
    return *this;
}

HeadlessBackend& HeadlessBackend::wait(uint32_t ms) {
    scriptTime += ms;
    return *this;
}

HeadlessBackend& HeadlessBackend::add(const Event& e) {
    script.push_back(e);
    return *this;
}

HeadlessBackend& HeadlessBackend::key(int keyCode) {
    scriptTime += eventGap;
    if (keyCode >= 256) return add({scriptTime, Kind::Extended, keyCode - 256});
    return add({scriptTime, Kind::Char, keyCode});
}

HeadlessBackend& HeadlessBackend::text(const std::string& s) {
    for (unsigned char c : s) key(c);
    return *this;
}

HeadlessBackend& HeadlessBackend::move(int x, int y) {
    scriptTime += eventGap;
    return add({scriptTime, Kind::Move, x, y});
}

HeadlessBackend& HeadlessBackend::press(int button) {
    scriptTime += eventGap;
    return add({scriptTime, Kind::Press, button});
}

HeadlessBackend& HeadlessBackend::release(int button) {
    scriptTime += eventGap;
    return add({scriptTime, Kind::Release, button});
}

HeadlessBackend& HeadlessBackend::click(int x, int y, int button) {
    return move(x, y).press(button).release(button);
}

HeadlessBackend& HeadlessBackend::close() {
    scriptTime += eventGap;
    return add({scriptTime, Kind::Close});
}

HeadlessBackend& HeadlessBackend::snapshot(const std::string& path) {
    scriptTime += eventGap;
    return add({scriptTime, Kind::Snapshot, 0, 0, path});
}

HeadlessBackend& HeadlessBackend::idleLimit(uint32_t ms) {
    limitAfterScript = ms;
    return *this;
}

HeadlessBackend& HeadlessBackend::withoutMouse() {
    hasMouse = false;
    return *this;
}

HeadlessBackend& HeadlessBackend::withoutDisplay() {
    hasDisplay = false;
    return *this;
}

const RecordedFrame& HeadlessBackend::lastFrame() const {
    if (recorded.empty()) throw std::logic_error("no frame was presented");
    return recorded.back();
}

bool HeadlessBackend::setVideoMode(uint8_t mode) {
    if (mode == kModeGraphics && !hasDisplay) return false;
    modeLog.push_back(mode);
    return true;
}

void HeadlessBackend::present(const Machine& machine) {
    RecordedFrame f;
    f.video = machine.video;
    f.dac = machine.dac;
    f.at = clock;
    f.pointerVisible = machine.pointerVisible();
    f.pointerX = machine.pointerX();
    f.pointerY = machine.pointerY();
    recorded.push_back(f);
}

void HeadlessBackend::deliver(Machine& machine, const Event& e) {
    switch (e.kind) {
    case Kind::Char: machine.keyChar(static_cast<uint8_t>(e.a)); break;
    case Kind::Extended: machine.keyExtended(static_cast<uint8_t>(e.a)); break;
    case Kind::Move: machine.pointerMoved(e.a, e.b); break;
    case Kind::Press: machine.buttonPressed(e.a); break;
    case Kind::Release: machine.buttonReleased(e.a); break;
    case Kind::Close: machine.closeRequested(); break;
    case Kind::Snapshot:
        if (!writePng(e.path, machine.video, machine.dac, true)) throw std::runtime_error("cannot write " + e.path);
        break;
    }
}

void HeadlessBackend::checkExhausted() const {
    if (next < script.size()) return;
    uint32_t last = script.empty() ? 0 : script.back().at;
    if (clock > last + limitAfterScript)
        throw ScriptEnded("the program kept running after the input script ended");
}

void HeadlessBackend::pump(Machine& machine, bool waitForEvent) {
    if (waitForEvent && next < script.size() && script[next].at > clock) clock = script[next].at;
    if (waitForEvent && next == script.size())
        throw ScriptEnded("the program waits for a key the input script does not give");
    while (next < script.size() && script[next].at <= clock) deliver(machine, script[next++]);
}

void HeadlessBackend::idle() {
    ++clock;
    checkExhausted();
}

}  // namespace pc
