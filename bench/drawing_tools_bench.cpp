// What the sprite editor's drawing tools cost. A pass of a shape drag (the
// mouse handler moving the shape's end and working out the preview, then
// the redraw that shows it) against the plain redraw of the same screen;
// and a fill of a whole frame, from the click to the pixels and the undo
// step. Prints, after the usual table, each drag as a multiple of the plain
// redraw and the fill in microseconds.
//
//   build/bench/drawing_tools_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/floor_report.h"
#include "bench/no_window.h"
#include "bench/sprite_screen.h"
#include "display/font.h"
#include "display/palette.h"
#include "display/screen.h"
#include "pc/pc.h"
#include "spriteedit/editor_screen.h"
#include "spriteedit/sprite_document.h"
#include "spriteedit/sprite_mouse.h"

namespace {

// The screen the benchmarks draw on.
const std::unique_ptr<display::Screen> ownScreen = std::make_unique<display::Screen>();
display::Screen& screen = *ownScreen;

floorreport::NoWindow noWindow;

void startScreen() { floorreport::startSpriteEditorScreen(screen, noWindow); }

// The busiest screen of the redraw bench: an eight-frame sprite of half
// transparent frames at its last frame, the longer mode line, and here the
// onion skin and mirror painting, which the preview has to pass through.
void makeBusy(spriteedit::SpriteDocument& doc, spriteedit::Tool tool) {
    floorreport::showBusySprite(doc);
    doc.mode = spriteedit::ChangeColor;
    doc.leftColor = 100;
    doc.rightColor = 1;  // the group of half the frame's pixels
    doc.animation.onionSkin = true;
    doc.tools.tool = tool;
    doc.tools.mirror = true;
}

// The driver's state as a hand holding the left button at screen (x, y).
void holdLeftAt(int x, int y) {
    pc::MouseDriver& mouse = pc::machine().mouse;
    mouse.x = static_cast<int16_t>(2 * x);
    mouse.y = static_cast<int16_t>(y);
    mouse.buttons = 1;
}

void PlainRedraw(benchmark::State& state) {
    startScreen();
    static spriteedit::SpriteDocument doc;
    doc.screen = &screen;
    makeBusy(doc, spriteedit::Tool::Pen);
    for (auto _ : state) {
        spriteedit::drawScreen(screen, doc);
        screen.present();
        benchmark::ClobberMemory();
    }
}

// Pressed at the frame's top left corner, the end goes back and forth
// between two far pixels: every pass has a new preview to show.
void DragPass(benchmark::State& state, spriteedit::Tool tool) {
    startScreen();
    static spriteedit::SpriteDocument doc;
    doc.screen = &screen;
    makeBusy(doc, tool);
    spriteedit::MouseMemory memory;
    pc::machine().mouse.presses[0] = pc::ButtonCounter{1, 2 * 1, 1};
    holdLeftAt(1, 1);
    spriteedit::handleMouse(doc, memory);
    if (!doc.tools.gesture.active) std::abort();
    bool far = false;
    for (auto _ : state) {
        far = !far;
        holdLeftAt(far ? 93 : 61, far ? 53 : 33);
        spriteedit::handleMouse(doc, memory);
        if (doc.redraw) spriteedit::drawScreen(screen, doc);
        doc.redraw = 0;
        screen.present();
        benchmark::ClobberMemory();
    }
    if (!doc.tools.gesture.active) std::abort();
}
void LineDragPass(benchmark::State& state) { DragPass(state, spriteedit::Tool::Line); }
void RectangleDragPass(benchmark::State& state) { DragPass(state, spriteedit::Tool::Rectangle); }
void FilledRectangleDragPass(benchmark::State& state) { DragPass(state, spriteedit::Tool::FilledRectangle); }

// The fill's click and its redraw: the fill acts on the press, with
// nothing to preview.
void FillClickAndRedraw(benchmark::State& state, bool redraw) {
    startScreen();
    static spriteedit::SpriteDocument doc;
    doc.screen = &screen;
    makeBusy(doc, spriteedit::Tool::Fill);
    doc.mode = spriteedit::Paint;
    std::fill_n(doc.currentFrame(), display::kFrameBytes, 7);
    spriteedit::MouseMemory memory;
    pc::machine().mouse.buttons = 0;
    for (auto _ : state) {
        // Each click another colour: all 336 pixels change every time.
        doc.leftColor = static_cast<int16_t>(doc.leftColor == 100 ? 101 : 100);
        pc::machine().mouse.presses[0] = pc::ButtonCounter{1, 2 * 41, 21};
        spriteedit::handleMouse(doc, memory);
        if (redraw) {
            spriteedit::drawScreen(screen, doc);
            screen.present();
        }
        benchmark::ClobberMemory();
    }
    if (doc.currentFrame()[0] != doc.leftColor) std::abort();
}
void FillWholeFrame(benchmark::State& state) { FillClickAndRedraw(state, false); }
void FillWholeFrameAndRedraw(benchmark::State& state) { FillClickAndRedraw(state, true); }

BENCHMARK(PlainRedraw);
BENCHMARK(LineDragPass);
BENCHMARK(RectangleDragPass);
BENCHMARK(FilledRectangleDragPass);
BENCHMARK(FillWholeFrameAndRedraw);
BENCHMARK(FillWholeFrame);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    floorreport::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& t = reporter.perIteration;
    const auto plain = t.find("PlainRedraw");
    if (plain == t.end() || plain->second <= 0) return 0;
    std::printf("\nOne pass against the plain redraw (%.0f ns); goal: under 2x\n", plain->second * 1e9);
    for (const char* name : {"LineDragPass", "RectangleDragPass", "FilledRectangleDragPass", "FillWholeFrameAndRedraw"})
        if (const auto it = t.find(name); it != t.end())
            std::printf("  %-26s %8.0f ns %6.2fx\n", name, it->second * 1e9, it->second / plain->second);
    if (const auto fill = t.find("FillWholeFrame"); fill != t.end())
        std::printf("A fill of the whole frame, click to undo step: %.2f us; goal: under 50 us\n", fill->second * 1e6);
    return 0;
}
