// The editors' busiest redraws timed with a plain clock, so that the same
// program runs natively and, built with emcc, under node (bench/web_figures.sh
// prints both and their ratio). Prints one line per screen: its name and the
// median of nanoseconds per redraw over several rounds of about 0.2 s.
//
//   redraw_figures PATH/TO/default.pix
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/no_window.h"
#include "boardedit/board_model.h"
#include "boardedit/board_render.h"
#include "boardedit/run_state.h"
#include "boardedit/view_state.h"
#include "display/font.h"
#include "display/input.h"
#include "display/palette.h"
#include "display/screen.h"
#include "display/spritesheet.h"
#include "pc/pc.h"
#include "spriteedit/editor_screen.h"
#include "spriteedit/sprite_document.h"

namespace {

// The screen the benchmarks draw on.
const std::unique_ptr<display::Screen> ownScreen = std::make_unique<display::Screen>();
display::Screen& screen = *ownScreen;
// The board editor's run state the measured work uses.
const std::unique_ptr<boardedit::RunState> ownRunState = std::make_unique<boardedit::RunState>();
boardedit::RunState& runState = *ownRunState;

floorreport::NoWindow noWindow;
display::SpriteSheet sheet{};

template <typename F>
double nanosecondsPerRun(F&& run) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        long n = 0;
        const auto start = Clock::now();
        auto now = start;
        do {
            for (int i = 0; i < 50; ++i) run();
            n += 50;
            now = Clock::now();
        } while (now - start < std::chrono::milliseconds(200));
        rounds.push_back(std::chrono::duration<double, std::nano>(now - start).count() / static_cast<double>(n));
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

// The board editor zoomed out over 49 full rows of painted pads with powerups.
double boardZoomedOut() {
    runState = boardedit::RunState{};
    auto board = std::make_unique<boardedit::Board>();
    for (int i = 0; i < 60; ++i) {
        boardedit::Row* row = board->appendRow();
        for (int k = 0; k < boardedit::kColumns; ++k)
            row->cells[k] = boardedit::Cell{10, 1, 1, static_cast<int8_t>(1 + (i + k) % 5)};
    }
    boardedit::toggleZoom(board.get(), runState);
    return nanosecondsPerRun([&] {
        boardedit::drawBoardEditorScreen(screen, board.get(), sheet, runState.view,
                                         runState.editing, display::pointerPosition());
        screen.present();
    });
}

// The sprite editor on an eight-frame, half transparent sprite.
double spriteEightFrames() {
    if (!screen.init(display::kSpriteEditorScreen)) std::abort();
    display::setPalette();
    display::initFont(screen);
    static spriteedit::SpriteDocument doc;
    doc.screen = &screen;
    for (size_t i = 0; i < doc.frames.size(); ++i) doc.frames[i] = (i % 2) ? 0 : static_cast<uint8_t>(1 + i % 255);
    doc.spriteIndex = 42;
    doc.frameInSprite = 7;
    doc.frameIndex = static_cast<int16_t>(display::spriteTable[42].firstFrame + 7);
    doc.mode = spriteedit::ChangeColor;
    return nanosecondsPerRun([&] {
        spriteedit::drawScreen(screen, doc);
        screen.present();
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !display::loadSpriteSheet(argv[1], sheet)) {
        std::fprintf(stderr, "usage: redraw_figures PATH/TO/default.pix\n");
        return 2;
    }
    pc::useBackend(&noWindow);
    std::printf("board zoomed out, 49 full rows: %.0f ns\n", boardZoomedOut());
    std::printf("sprite editor, eight frames:    %.0f ns\n", spriteEightFrames());
    return 0;
}
