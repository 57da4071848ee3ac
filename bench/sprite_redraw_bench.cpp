// One full redraw of the sprite editor's screen (drawn whole into the back
// buffer, then presented), against the floor every redraw pays anyway:
// clearing 64,000 bytes and copying them to video memory. Prints, after the
// usual table, each screen's time as a multiple of the floor.
//
//   build/bench/sprite_redraw_bench
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "display/font.h"
#include "display/palette.h"
#include "display/screen.h"
#include "pc/pc.h"
#include "spriteedit/editor_screen.h"
#include "spriteedit/sprite_document.h"

namespace {

// A machine that shows nothing: the present costs only its copy.
class NoWindow final : public pc::Backend {
public:
    bool setVideoMode(uint8_t) override { return true; }
    void refresh(const pc::Machine&) override {}
    void present(const pc::Machine&) override {}
    void pump(pc::Machine&, bool) override {}
    void idle() override {}
    uint32_t clockMs() override { return 0; }
    void delayMs(uint32_t) override {}
};

NoWindow noWindow;

void startScreen() {
    pc::useBackend(&noWindow);
    display::initScreen(display::kSpriteEditorScreen);
    display::setPalette();
    display::initFont();
}

// The busiest picture: an eight-frame sprite ("Player 2 (win)") whose
// frames are half transparent (a transparent pixel costs two fills), at
// its last frame, with the frame counter and the longer mode line.
spriteedit::SpriteDocument& busyDocument() {
    static spriteedit::SpriteDocument doc;
    for (size_t i = 0; i < doc.frames.size(); ++i) doc.frames[i] = (i % 2) ? 0 : static_cast<uint8_t>(1 + i % 255);
    doc.spriteIndex = 42;
    doc.frameInSprite = 7;
    doc.frameIndex = static_cast<int16_t>(display::spriteTable[42].firstFrame + 7);
    doc.mode = spriteedit::ChangeColor;
    return doc;
}

void Floor(benchmark::State& state) {
    display::BackBuffer& buffer = display::backBuffer();
    static std::array<uint8_t, display::kScreenBytes> video;
    for (auto _ : state) {
        std::memset(buffer.data(), 0, buffer.size());
        benchmark::ClobberMemory();
        std::memcpy(video.data(), buffer.data(), video.size());
        benchmark::DoNotOptimize(video.data());
        benchmark::ClobberMemory();
    }
}

void EightFrameSpriteHalfTransparent(benchmark::State& state) {
    startScreen();
    const spriteedit::SpriteDocument& doc = busyDocument();
    for (auto _ : state) {
        spriteedit::drawScreen(doc);
        display::presentBackBuffer();
        benchmark::ClobberMemory();
    }
}

void HelpBoxOverTheBusiestScreen(benchmark::State& state) {
    startScreen();
    const spriteedit::SpriteDocument& doc = busyDocument();
    for (auto _ : state) {
        spriteedit::showHelp(doc);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(Floor);
BENCHMARK(EightFrameSpriteHalfTransparent);
BENCHMARK(HelpBoxOverTheBusiestScreen);

// The table as usual, and the real time per iteration of each benchmark.
class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                perIteration[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }
    std::map<std::string, double> perIteration;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto floor = reporter.perIteration.find("Floor");
    if (floor == reporter.perIteration.end() || floor->second <= 0) return 0;
    std::printf("\nOne sprite editor redraw against the floor (clear and copy of 64,000 bytes, %.0f ns); goal: under 10x\n",
                floor->second * 1e9);
    for (const char* name : {"EightFrameSpriteHalfTransparent", "HelpBoxOverTheBusiestScreen"}) {
        const auto it = reporter.perIteration.find(name);
        if (it == reporter.perIteration.end()) continue;
        std::printf("  %-34s %8.0f ns %6.2fx\n", name, it->second * 1e9, it->second / floor->second);
    }
    return 0;
}
