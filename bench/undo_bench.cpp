// Undo and redo through the editors' own commands: a row deletion and a
// 100-cell stroke on boards of 1,000 and 1,000,000 rows, a 100-pixel stroke
// and a paste on the sheet, and the rare case of a board brought back to its
// saved content by another way than the saved position (which needs a walk
// of the board to tell). Each iteration undoes and redoes the step once; the
// counters undo_us and redo_us give the two halves. Afterwards the history's
// memory after 500 steps of each kind is printed: as the history counts it
// and as the heap saw it grow.
//
//   build/bench/undo_bench
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "boardedit/board_history.h"
#include "boardedit/board_model.h"
#include "boardedit/quoboard.h"
#include "boardedit/run_state.h"
#include "boardedit/view_state.h"
#include "display/screen.h"
#include "spriteedit/sprite_commands.h"
#include "spriteedit/sprite_document.h"

namespace {

// The screen the benchmarks draw on.
const std::unique_ptr<display::Screen> ownScreen = std::make_unique<display::Screen>();
display::Screen& screen = *ownScreen;
// The board editor's run state the measured work uses.
const std::unique_ptr<boardedit::RunState> ownRunState = std::make_unique<boardedit::RunState>();
boardedit::RunState& runState = *ownRunState;

using boardedit::Board;
using boardedit::Quoboard;
using boardedit::Row;
using Clock = std::chrono::steady_clock;

constexpr int kSmall = 1000;
constexpr int kLarge = 1000000;
constexpr int kStrokeCells = 100;
constexpr int kSteps = 500;

const display::SpriteSheet& noSprites() {
    static const display::SpriteSheet sheet{};
    return sheet;
}

// A document holding a board of n rows, unlike each other, as just loaded:
// the history is empty and the board is the saved content. The cursor is on
// the middle row.
std::unique_ptr<Quoboard> loadedBoard(int rows) {
    runState = boardedit::RunState{};
    auto doc = std::make_unique<Quoboard>(screen, noSprites(), runState);
    doc->board = std::make_unique<Board>();
    for (int i = 0; i < rows; ++i) {
        Row* row = doc->board->appendRow();
        for (int k = 0; k < boardedit::kColumns; ++k)
            boardedit::applyBrush(row->cells[k], static_cast<int8_t>((i + k) % 11), (i + k) % 11 == 10 ? 1 : 0);
    }
    Row* middle = doc->board->firstRow;
    for (int i = 0; i < rows / 2; ++i) middle = middle->next;
    boardedit::showCursorAt(*doc->board, middle, false);
    doc->history.reset(doc->board.get());
    doc->modified = 0;
    return doc;
}

// Paints kStrokeCells cells from the cursor row upwards as one step, the
// way the mouse reports a stroke to the history.
void strokeOnBoard(Quoboard& doc, int8_t value) {
    Row* row = doc.board->currentRow;
    for (int i = 0; i < kStrokeCells; ++i) {
        boardedit::Cell& cell = row->cells[i % boardedit::kColumns];
        const boardedit::Cell before = cell;
        boardedit::applyBrush(cell, value, 0);
        doc.history.cellChanged(row, i % boardedit::kColumns, before);
        if (i % boardedit::kColumns == boardedit::kColumns - 1 && row->next) row = row->next;
    }
    doc.history.endStep();
    doc.modified = 1;
}

// Times undo and redo of the last step, alternately.
template <typename Undo, typename Redo>
void timeUndoRedo(benchmark::State& state, Undo undo, Redo redo) {
    double undoSeconds = 0, redoSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        undo();
        const auto t1 = Clock::now();
        redo();
        const auto t2 = Clock::now();
        undoSeconds += std::chrono::duration<double>(t1 - t0).count();
        redoSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["undo_us"] = undoSeconds / n * 1e6;
    state.counters["redo_us"] = redoSeconds / n * 1e6;
}

// Undo and redo never end the editor: what executeCommand answers is moot.
void command(Quoboard& doc, boardedit::Command code) { benchmark::DoNotOptimize(doc.executeCommand(code)); }

void undoBoard(Quoboard& doc, bool redoing) { command(doc, redoing ? boardedit::Command::Redo : boardedit::Command::Undo); }

void BM_BoardRowDeletion(benchmark::State& state) {
    auto doc = loadedBoard(static_cast<int>(state.range(0)));
    const size_t empty = doc->history.memoryBytes();
    command(*doc, boardedit::Command::DeleteRow);
    state.counters["step_bytes"] = static_cast<double>(doc->history.memoryBytes() - empty);
    timeUndoRedo(state, [&] { undoBoard(*doc, false); }, [&] { undoBoard(*doc, true); });
}
BENCHMARK(BM_BoardRowDeletion)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

void BM_BoardStroke100(benchmark::State& state) {
    auto doc = loadedBoard(static_cast<int>(state.range(0)));
    const size_t empty = doc->history.memoryBytes();
    strokeOnBoard(*doc, 10);
    state.counters["step_bytes"] = static_cast<double>(doc->history.memoryBytes() - empty);
    timeUndoRedo(state, [&] { undoBoard(*doc, false); }, [&] { undoBoard(*doc, true); });
}
BENCHMARK(BM_BoardStroke100)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

// The cells strokeOnBoard paints, as they are now.
std::vector<boardedit::Cell> cellsUnderStroke(const Quoboard& doc) {
    std::vector<boardedit::Cell> cells;
    const Row* row = doc.board->currentRow;
    for (int i = 0; i < kStrokeCells; ++i) {
        cells.push_back(row->cells[i % boardedit::kColumns]);
        if (i % boardedit::kColumns == boardedit::kColumns - 1 && row->next) row = row->next;
    }
    return cells;
}

// Puts those cells back as one step of its own.
void strokeBack(Quoboard& doc, const std::vector<boardedit::Cell>& cells) {
    Row* row = doc.board->currentRow;
    for (int i = 0; i < kStrokeCells; ++i) {
        boardedit::Cell& cell = row->cells[i % boardedit::kColumns];
        const boardedit::Cell before = cell;
        cell = cells[static_cast<size_t>(i)];
        doc.history.cellChanged(row, i % boardedit::kColumns, before);
        if (i % boardedit::kColumns == boardedit::kColumns - 1 && row->next) row = row->next;
    }
    doc.history.endStep();
    doc.modified = 1;
}

// Two steps, the second painting back what the first painted: redoing the
// second brings the saved content back at another position of the history,
// which only a walk of the board can tell.
void BM_BoardBackToSavedAnotherWay(benchmark::State& state) {
    auto doc = loadedBoard(static_cast<int>(state.range(0)));
    const std::vector<boardedit::Cell> saved = cellsUnderStroke(*doc);
    strokeOnBoard(*doc, 0);
    strokeBack(*doc, saved);
    // Redoing the second step must find the saved board again.
    if (!doc->history.matchesSaved(*doc->board)) state.SkipWithError("the second step did not restore the board");
    timeUndoRedo(state, [&] { undoBoard(*doc, false); }, [&] { undoBoard(*doc, true); });
}
BENCHMARK(BM_BoardBackToSavedAnotherWay)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

// ---- The sheet -------------------------------------------------------------

std::unique_ptr<spriteedit::SpriteDocument> loadedSheet() {
    auto doc = std::make_unique<spriteedit::SpriteDocument>();
    for (size_t i = 0; i < doc->frames.size(); ++i) doc->frames[i] = static_cast<uint8_t>(i % 31 + 1);
    doc->history.reset(doc->frames);
    return doc;
}

// Paints kStrokeCells pixels of the current frame as one step.
void strokeOnSheet(spriteedit::SpriteDocument& doc, uint8_t color) {
    const size_t start = static_cast<size_t>(doc.frameIndex) * display::kFrameBytes;
    for (size_t i = 0; i < kStrokeCells; ++i) {
        uint8_t& pixel = doc.frames[start + i * 3];
        const uint8_t before = pixel;
        pixel = color;
        doc.history.pixelChanged(start + i * 3, before, pixel, doc.place());
    }
    doc.history.endStep();
    doc.modified = 1;
}

void BM_SheetStroke100(benchmark::State& state) {
    auto doc = loadedSheet();
    const size_t empty = doc->history.memoryBytes();
    strokeOnSheet(*doc, 200);
    state.counters["step_bytes"] = static_cast<double>(doc->history.memoryBytes() - empty);
    timeUndoRedo(state, [&] { spriteedit::undoCommand(*doc, false); }, [&] { spriteedit::undoCommand(*doc, true); });
}
BENCHMARK(BM_SheetStroke100)->Unit(benchmark::kMicrosecond);

void BM_SheetPaste(benchmark::State& state) {
    auto doc = loadedSheet();
    doc->copyBuffer.fill(200);
    const size_t empty = doc->history.memoryBytes();
    spriteedit::pasteFrame(*doc);
    state.counters["step_bytes"] = static_cast<double>(doc->history.memoryBytes() - empty);
    timeUndoRedo(state, [&] { spriteedit::undoCommand(*doc, false); }, [&] { spriteedit::undoCommand(*doc, true); });
}
BENCHMARK(BM_SheetPaste)->Unit(benchmark::kMicrosecond);

// ---- Memory after 500 steps -------------------------------------------------

size_t heapInUse() { return mallinfo2().uordblks; }

// Runs the step kSteps times; prints what the history counts and how much
// the heap grew (which also holds nothing else: the documents are made
// before the first measure).
void reportMemory(const char* what, const std::function<size_t()>& historyBytes, const std::function<void(int)>& step) {
    const size_t heapBefore = heapInUse();
    const size_t countedBefore = historyBytes();
    for (int i = 0; i < kSteps; ++i) step(i);
    const size_t heapAfter = heapInUse();
    std::printf("%-44s history %9.1f KiB (%6.1f bytes a step), heap grew %9.1f KiB\n", what,
                static_cast<double>(historyBytes() - countedBefore) / 1024.0,
                static_cast<double>(historyBytes() - countedBefore) / kSteps,
                static_cast<double>(heapAfter - heapBefore) / 1024.0);
}

void printMemory() {
    std::printf("\nHistory memory after %d steps (board of %d rows: %.1f MiB of rows)\n", kSteps, kLarge,
                static_cast<double>(kLarge) * sizeof(Row) / (1024.0 * 1024.0));
    {
        auto doc = loadedBoard(kLarge);
        reportMemory("board: row deletions", [&] { return doc->history.memoryBytes(); },
                     [&](int) { command(*doc, boardedit::Command::DeleteRow); });
    }
    {
        auto doc = loadedBoard(kLarge);
        reportMemory("board: Ins on the cursor cell", [&] { return doc->history.memoryBytes(); },
                     [&](int) { command(*doc, boardedit::Command::ValueUp); });
    }
    {
        auto doc = loadedBoard(kLarge);
        reportMemory("board: 100-cell strokes", [&] { return doc->history.memoryBytes(); },
                     [&](int i) { strokeOnBoard(*doc, static_cast<int8_t>(i % 2 ? 3 : 4)); });
    }
    {
        auto doc = loadedSheet();
        reportMemory("sheet: 100-pixel strokes", [&] { return doc->history.memoryBytes(); },
                     [&](int i) { strokeOnSheet(*doc, static_cast<uint8_t>(i % 2 ? 100 : 101)); });
    }
    {
        auto doc = loadedSheet();
        reportMemory("sheet: pastes of a whole frame", [&] { return doc->history.memoryBytes(); },
                     [&](int i) {
                         doc->copyBuffer.fill(static_cast<uint8_t>(i % 2 ? 100 : 101));
                         spriteedit::pasteFrame(*doc);
                     });
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printMemory();
    return 0;
}
