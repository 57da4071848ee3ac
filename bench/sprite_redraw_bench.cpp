// One full redraw of the sprite editor's screen (drawn whole into the back
// buffer, then presented), against the floor every redraw pays anyway:
// clearing 64,000 bytes and copying them to video memory. Prints, after the
// usual table, each screen's time as a multiple of the floor.
//
//   build/bench/sprite_redraw_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/floor_report.h"
#include "bench/sprite_screen.h"
#include "display/font.h"
#include "display/palette.h"
#include "display/screen.h"
#include "pc/pc.h"
#include "spriteedit/editor_screen.h"
#include "spriteedit/sprite_document.h"

namespace {

// The screen the benchmarks draw on.
const std::unique_ptr<display::Screen> ownScreen = std::make_unique<display::Screen>();
display::Screen& screen = *ownScreen;

floorreport::NoWindow noWindow;

void startScreen() { floorreport::startSpriteEditorScreen(screen, noWindow); }

// The busiest picture: an eight-frame sprite ("Player 2 (win)") whose
// frames are half transparent (a transparent pixel costs two fills), at
// its last frame, with the frame counter and the longer mode line.
spriteedit::SpriteDocument& busyDocument() {
    static spriteedit::SpriteDocument doc;
    doc.screen = &screen;
    floorreport::showBusySprite(doc);
    doc.mode = spriteedit::ChangeColor;
    return doc;
}

void EightFrameSpriteHalfTransparent(benchmark::State& state) {
    startScreen();
    const spriteedit::SpriteDocument& doc = busyDocument();
    for (auto _ : state) {
        spriteedit::drawScreen(screen, doc);
        screen.present();
        benchmark::ClobberMemory();
    }
}

void HelpBoxOverTheBusiestScreen(benchmark::State& state) {
    startScreen();
    const spriteedit::SpriteDocument& doc = busyDocument();
    for (auto _ : state) {
        spriteedit::showHelp(screen, doc);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(EightFrameSpriteHalfTransparent);
BENCHMARK(HelpBoxOverTheBusiestScreen);

}  // namespace

int main(int argc, char** argv) {
    return floorreport::runAgainstFloor(argc, argv,
        {"sprite editor redraw", {"EightFrameSpriteHalfTransparent", "HelpBoxOverTheBusiestScreen"}, {},
         "under 5x, with the help box under 7x"});
}
