// The sprite editor's main loop with the preview playing and nothing else
// happening: passes of the real loop (mouse, keyboard, redraw) on a machine
// whose clock moves one millisecond a pass, as the headless one does. The
// counters say what a pass draws: presents per frame of the animation (at
// most one) and bytes presented per frame (the preview's area, not the
// screen). Afterwards the cost of the preview's own redraw is set against a
// whole redraw of the screen.
//
//   build/bench/preview_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/collecting_reporter.h"
#include "bench/sprite_screen.h"
#include "display/font.h"
#include "display/palette.h"
#include "display/screen.h"
#include "pc/pc.h"
#include "spriteedit/editor_screen.h"
#include "spriteedit/main_pass.h"
#include "spriteedit/sprite_document.h"
#include "spriteedit/sprite_mouse.h"

namespace {

// The screen the benchmarks draw on.
const std::unique_ptr<display::Screen> ownScreen = std::make_unique<display::Screen>();
display::Screen& screen = *ownScreen;

// Shows nothing; its clock moves a millisecond with every idle yield.
class VirtualClock final : public pc::Backend {
public:
    bool setVideoMode(uint8_t) override { return true; }
    void refresh(const pc::Machine&) override {}
    void present(const pc::Machine&) override {}
    void pump(pc::Machine&, bool) override {}
    void idle() override { ++now; }
    uint32_t clockMs() override { return now; }
    void delayMs(uint32_t ms) override { now += ms; }
    uint32_t now = 0;
};

VirtualClock machine;

void startScreen() { floorreport::startSpriteEditorScreen(screen, machine); }

// "Player 2 (win)", eight half-transparent frames, at its last frame.
spriteedit::SpriteDocument& document() {
    static spriteedit::SpriteDocument doc;
    doc.screen = &screen;
    floorreport::showBusySprite(doc);
    return doc;
}

// One pass of the loop per iteration; fps 0 leaves the preview stopped.
void QuietPass(benchmark::State& state) {
    startScreen();
    spriteedit::SpriteDocument& doc = document();
    spriteedit::MouseMemory mouse;
    doc.animation = {};
    const auto fps = static_cast<int>(state.range(0));
    if (fps > 0) {
        doc.animation.fps = fps;
        doc.animation.toggle(doc.spriteIndex, machine.now);
    }
    doc.redraw = 1;
    if (spriteedit::runPass(doc, mouse)) std::abort();  // the first, whole picture
    const uint32_t started = machine.now;
    const uint64_t presents = screen.presentCount();
    const uint64_t bytes = screen.presentedBytes();
    for (auto _ : state)
        if (spriteedit::runPass(doc, mouse)) std::abort();
    const double frames = static_cast<double>(machine.now - started) * fps / 1000.0;
    const auto presented = static_cast<double>(screen.presentCount() - presents);
    const auto bytesPresented = static_cast<double>(screen.presentedBytes() - bytes);
    state.counters["virtual_s"] = (machine.now - started) / 1000.0;
    state.counters["presents"] = presented;
    if (fps > 0) {
        state.counters["presents_per_frame"] = presented / frames;
        state.counters["bytes_per_frame"] = bytesPresented / frames;
    }
}

// The two kinds of picture a playing preview costs.
void PreviewAreaRedraw(benchmark::State& state) {
    startScreen();
    spriteedit::SpriteDocument& doc = document();
    doc.animation = {};
    doc.animation.toggle(doc.spriteIndex, 0);
    spriteedit::redrawNow(screen, doc);
    for (auto _ : state) {
        doc.animation.frame = (doc.animation.frame + 1) % 8;
        spriteedit::redrawPreviewWhenDue(screen, doc);
        benchmark::ClobberMemory();
    }
}

void WholeScreenRedraw(benchmark::State& state) {
    startScreen();
    spriteedit::SpriteDocument& doc = document();
    doc.animation = {};
    doc.animation.toggle(doc.spriteIndex, 0);
    for (auto _ : state) {
        doc.animation.frame = (doc.animation.frame + 1) % 8;
        spriteedit::redrawNow(screen, doc);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(QuietPass)->ArgName("fps")->Arg(0)->Arg(8)->Arg(30);
BENCHMARK(PreviewAreaRedraw);
BENCHMARK(WholeScreenRedraw);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchreport::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto area = reporter.seconds.find("PreviewAreaRedraw");
    const auto whole = reporter.seconds.find("WholeScreenRedraw");
    if (area != reporter.seconds.end() && whole != reporter.seconds.end() && area->second.real > 0 &&
        area->second.cpu > 0)
        std::printf("\nA frame of the preview against a whole redraw: real %.0f / %.0f ns (%.1fx less), cpu %.0f / "
                    "%.0f ns (%.1fx less); %d of %d bytes\n",
                    area->second.real * 1e9, whole->second.real * 1e9, whole->second.real / area->second.real,
                    area->second.cpu * 1e9, whole->second.cpu * 1e9, whole->second.cpu / area->second.cpu,
                    spriteedit::kPreviewWidth * spriteedit::kPreviewHeight, display::kScreenBytes);
    return 0;
}
