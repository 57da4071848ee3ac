// The shared drawing primitives against the floor: clear and present of the
// whole screen, a full-screen fill, 100 transparent sprite blits and a line
// of 40 characters.
#include <cstdlib>
#include <memory>

#include "bench/floor_report.h"
#include "display/font.h"
#include "display/screen.h"
#include "display/spritesheet.h"

namespace {

floorreport::NoWindow machine;
// Each benchmark's own screen.
std::unique_ptr<display::Screen> ownScreen;

display::Screen& start(const display::ScreenVariant& variant) {
    pc::useBackend(&machine);
    ownScreen = std::make_unique<display::Screen>();
    // A screen that can't start would time nothing.
    if (!ownScreen->init(variant)) std::abort();
    return *ownScreen;
}

void ClearAndPresent(benchmark::State& state) {
    display::Screen& screen = start(display::kBoardEditorScreen);
    for (auto _ : state) {
        screen.clear();
        screen.present();
        benchmark::DoNotOptimize(pc::videoMemory());
    }
}

void FullScreenFill(benchmark::State& state) {
    display::Screen& screen = start(display::kBoardEditorScreen);
    int color = 1;
    for (auto _ : state) {
        screen.fillRect(0, 0, 320, 200, color);
        color = color % 255 + 1;
        benchmark::DoNotOptimize(screen.pixels().data());
    }
}

void HundredTransparentBlits(benchmark::State& state) {
    display::Screen& screen = start(display::kBoardEditorScreen);
    // A sprite with a hole in every other pixel: the worst case for a
    // transparent copy.
    display::Frame frame;
    for (int i = 0; i < display::kFrameBytes; ++i) frame[i] = (i % 2) ? 0 : static_cast<uint8_t>(40 + i % 20);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) screen.blitTransparent((i % 10) * 30, (i / 10) * 18, frame.data(), 24, 14);
        benchmark::DoNotOptimize(screen.pixels().data());
    }
}

void FortyCharactersBits(benchmark::State& state) {
    display::Screen& screen = start(display::kBoardEditorScreen);
    for (auto _ : state) {
        display::drawString(screen, 0, 96, "Quobble Board Editor - ? - For Help !!!!", 63);
        benchmark::DoNotOptimize(screen.pixels().data());
    }
}

void FortyCharactersGlyphTable(benchmark::State& state) {
    display::Screen& screen = start(display::kSpriteEditorScreen);
    display::initFont(screen);
    for (auto _ : state) {
        display::drawString(screen, 0, 96, "Quobble Board Editor - ? - For Help !!!!", 63);
        benchmark::DoNotOptimize(screen.pixels().data());
    }
}

BENCHMARK(ClearAndPresent);
BENCHMARK(FullScreenFill);
BENCHMARK(HundredTransparentBlits);
BENCHMARK(FortyCharactersBits);
BENCHMARK(FortyCharactersGlyphTable);

}  // namespace

int main(int argc, char** argv) {
    return floorreport::runAgainstFloor(
        argc, argv,
        {"drawing operation",
         {"ClearAndPresent", "FullScreenFill", "HundredTransparentBlits", "FortyCharactersBits",
          "FortyCharactersGlyphTable"},
         {},
         nullptr});
}
