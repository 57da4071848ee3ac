// One full redraw of the board editor's busiest screens (drawn whole into
// the back buffer, then presented), against the floor every redraw pays
// anyway: clearing 64,000 bytes and copying them to video memory. Prints,
// after the usual table, each screen's time as a multiple of the floor.
//
//   build/bench/board_redraw_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/floor_report.h"
#include "boardedit/board_model.h"
#include "boardedit/board_render.h"
#include "boardedit/run_state.h"
#include "boardedit/view_state.h"
#include "display/input.h"
#include "display/screen.h"
#include "display/spritesheet.h"
#include "pc/pc.h"

namespace {

// The screen the benchmarks draw on.
const std::unique_ptr<display::Screen> ownScreen = std::make_unique<display::Screen>();
display::Screen& screen = *ownScreen;
// The board editor's run state the measured work uses.
const std::unique_ptr<boardedit::RunState> ownRunState = std::make_unique<boardedit::RunState>();
boardedit::RunState& runState = *ownRunState;

using boardedit::Board;

// The shipped sheet, whose sprites have holes where a real picture has
// them; a made-up one with holes in a checkerboard when it can't be found.
bool usingShippedSheet = false;

const display::SpriteSheet& sheet() {
    static display::SpriteSheet s{};
    static const bool loaded = [] {
        const auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "default.pix";
        if (display::loadSpriteSheet(path.string(), s)) return true;
        for (size_t i = 0; i < s.size(); ++i) s[i] = ((i + i / display::kFrameWidth) % 2) ? 0 : 40;
        return false;
    }();
    usingShippedSheet = loaded;
    return s;
}

// n rows of painted value-1 pads, each with a powerup.
std::unique_ptr<Board> fullBoard(int rows) {
    auto board = std::make_unique<Board>();
    for (int i = 0; i < rows; ++i) {
        boardedit::Row* row = board->appendRow();
        for (int k = 0; k < boardedit::kColumns; ++k)
            row->cells[k] = boardedit::Cell{10, 1, 1, static_cast<int8_t>(1 + (i + k) % 5)};
    }
    return board;
}

void redraw(const Board* board) {
    boardedit::drawBoardEditorScreen(screen, board, sheet(), runState.view, runState.editing,
                                     display::pointerPosition());
    screen.present();
}

void ZoomedOutFortyNineFullRows(benchmark::State& state) {
    runState = boardedit::RunState{};
    auto board = fullBoard(60);
    boardedit::toggleZoom(board.get(), runState);
    for (auto _ : state) redraw(board.get());
    runState = boardedit::RunState{};
}

void ZoomedInFiveFullRowsWithDragIcon(benchmark::State& state) {
    runState = boardedit::RunState{};
    auto board = fullBoard(15);
    runState.editing.brushValue = 10;
    runState.editing.draggedPowerup = static_cast<int8_t>(display::powerupFrame(3));
    pc::machine().pointerMoved(120, 90);
    for (auto _ : state) redraw(board.get());
    runState = boardedit::RunState{};
}

BENCHMARK(ZoomedOutFortyNineFullRows);
BENCHMARK(ZoomedInFiveFullRowsWithDragIcon);

}  // namespace

int main(int argc, char** argv) {
    return floorreport::runAgainstFloor(argc, argv,
        {"redraw", {"ZoomedOutFortyNineFullRows", "ZoomedInFiveFullRowsWithDragIcon"},
         [] {
             std::printf("  drawn with %s\n",
                         usingShippedSheet ? "content/default.pix" : "a made-up sheet (default.pix not found)");
         }});
}
