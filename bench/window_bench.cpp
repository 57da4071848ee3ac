// What the real window costs while the sprite editor's preview plays and
// nothing else happens.
//
// PreviewPlaying runs passes of the editor's real loop on the window
// backend, in real time (SDL's dummy video driver unless SDL_VIDEODRIVER
// names another: under Xvfb, SDL_VIDEODRIVER=x11 measures a real X window),
// and counts what the window sent to the screen: updates per frame of the
// animation (at most one) and window pixels per frame (the preview's
// corner, not the window). The Paint benchmarks set the cost of drawing one
// frame of the preview into a window against drawing the whole window, at
// the opening size and at a full HD screen.
//
//   build/bench/window_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/collecting_reporter.h"
#include "display/font.h"
#include "display/input.h"
#include "display/palette.h"
#include "display/screen.h"
#include "pc/sdl/sdl_backend.h"
#include "pc/window_painter.h"
#include "spriteedit/editor_screen.h"
#include "spriteedit/main_pass.h"
#include "spriteedit/sprite_document.h"
#include "spriteedit/sprite_mouse.h"

namespace {

// The screen the benchmarks draw on.
const std::unique_ptr<display::Screen> ownScreen = std::make_unique<display::Screen>();
display::Screen& screen = *ownScreen;

constexpr pc::Rect kPreview{spriteedit::kPreviewX, spriteedit::kPreviewY, spriteedit::kPreviewWidth,
                            spriteedit::kPreviewHeight};

// "Player 2 (win)": eight frames that all look different.
void loadSprite(spriteedit::SpriteDocument& doc) {
    for (size_t i = 0; i < doc.frames.size(); ++i) doc.frames[i] = static_cast<uint8_t>(1 + i % 251);
    doc.spriteIndex = 42;
    doc.frameIndex = static_cast<int16_t>(display::spriteTable[42].firstFrame);
}

void PreviewPlaying(benchmark::State& state) {
    pc::SdlBackend window("window_bench");
    pc::useBackend(&window);
    int16_t buttons = 0;
    if (!display::detectMouse(buttons) || !screen.init(display::kSpriteEditorScreen)) {
        state.SkipWithError(pc::videoError());
        pc::useBackend(nullptr);
        return;
    }
    display::setPalette();
    display::initFont(screen);
    static spriteedit::SpriteDocument doc;
    doc.screen = &screen;
    loadSprite(doc);
    doc.animation = {};
    doc.animation.toggle(doc.spriteIndex, pc::clockMs());
    doc.redraw = 1;
    display::showMouse();
    spriteedit::MouseMemory mouse;
    // The first, whole picture; the window sends it at the next pass.
    for (int pass = 0; pass < 2; ++pass)
        if (spriteedit::runPass(doc, mouse)) std::abort();

    const pc::SdlBackend::ScreenUpdates before = window.screenUpdates();
    const uint32_t started = pc::clockMs();
    for (auto _ : state)
        if (spriteedit::runPass(doc, mouse)) std::abort();
    const uint32_t elapsed = pc::clockMs() - started;

    int w = 0, h = 0;
    SDL_GetWindowSize(window.window(), &w, &h);
    const double frames = elapsed * doc.animation.fps / 1000.0;
    const auto updates = static_cast<double>(window.screenUpdates().count - before.count);
    const auto pixels = static_cast<double>(window.screenUpdates().pixels - before.pixels);
    const pc::Rect preview = pc::outputArea(kPreview, pc::pictureRect({w, h}));
    state.counters["frames"] = frames;
    state.counters["updates_per_frame"] = updates / frames;
    state.counters["pixels_per_frame"] = pixels / frames;
    state.counters["preview_pixels"] = preview.w * preview.h;
    state.counters["window_pixels"] = w * h;

    display::hideMouse();
    screen.restoreTextMode();
    pc::useBackend(nullptr);
}

// A window of the given size showing the editor's picture, and the picture
// with the preview at its next frame.
struct PaintSetup {
    explicit PaintSetup(const benchmark::State& state)
        : size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))},
          pixels(static_cast<size_t>(size.w) * static_cast<size_t>(size.h)) {
        for (int i = 0; i < 256; ++i) machine.dac[static_cast<size_t>(i)] = {static_cast<uint8_t>(i % 64), 20, 40};
        for (size_t i = 0; i < machine.video.size(); ++i) machine.video[i] = static_cast<uint8_t>(i * 7 % 251);
        next = machine;
        for (int y = kPreview.y; y < kPreview.y + kPreview.h; ++y)
            for (int x = kPreview.x; x < kPreview.x + kPreview.w; ++x)
                next.video[static_cast<size_t>(y * pc::kScreenWidth + x)] ^= 0x55;
        painter.show(machine);
        painter.paint(window());
    }
    pc::WindowPixels window() { return {pixels.data(), size.w, size}; }
    pc::Size size;
    std::vector<uint32_t> pixels;
    pc::Machine machine, next;
    pc::WindowPainter painter;
};

void PaintPreviewFrame(benchmark::State& state) {
    PaintSetup s(state);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        s.painter.show(odd ? s.next : s.machine);
        benchmark::DoNotOptimize(s.painter.paint(s.window()).size());
    }
}

void PaintWholeWindow(benchmark::State& state) {
    PaintSetup s(state);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        s.painter.show(odd ? s.next : s.machine);
        s.painter.repaintAll();
        benchmark::DoNotOptimize(s.painter.paint(s.window()).size());
    }
}

BENCHMARK(PreviewPlaying)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintPreviewFrame)->Args({960, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintWholeWindow)->Args({960, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The dummy driver, unless the user names a display driver.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchreport::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* size : {"960/720", "1920/1080"}) {
        const auto area = reporter.seconds.find(std::string("PaintPreviewFrame/") + size);
        const auto whole = reporter.seconds.find(std::string("PaintWholeWindow/") + size);
        if (area == reporter.seconds.end() || whole == reporter.seconds.end() || area->second.cpu <= 0) continue;
        std::printf("A frame of the preview against the whole window at %s: cpu %.1f / %.1f us (%.0fx less)\n", size,
                    area->second.cpu * 1e6, whole->second.cpu * 1e6, whole->second.cpu / area->second.cpu);
    }
    return 0;
}
