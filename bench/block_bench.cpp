// Blocks of rows on a board of 1,000,000 rows, through the editor's own
// commands: marking the whole board, and copy, mirror, cut and paste of a
// block of 100,000 rows, each undone; then the redraw that follows a mark.
// Prints each time, and the memory of the clipboard's text and of the undo
// steps of cut and paste against the rows' own size.
//
//   build/bench/block_bench
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/no_window.h"
#include "boardedit/quoboard.h"
#include "boardedit/row_block.h"
#include "boardedit/run_state.h"
#include "display/screen.h"
#include "pc/pc.h"

namespace {

// The screen the benchmarks draw on.
const std::unique_ptr<display::Screen> ownScreen = std::make_unique<display::Screen>();
display::Screen& screen = *ownScreen;
// The board editor's run state the measured work uses.
const std::unique_ptr<boardedit::RunState> ownRunState = std::make_unique<boardedit::RunState>();
boardedit::RunState& runState = *ownRunState;

using boardedit::Board;
using boardedit::Command;
using boardedit::Quoboard;
using boardedit::Row;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 1000000;
constexpr int kBlockRows = 100000;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The board of a loaded file: rows unlike each other, no history.
std::unique_ptr<Quoboard> loadedBoard(const display::SpriteSheet& sheet) {
    auto doc = std::make_unique<Quoboard>(screen, sheet, runState);
    doc->board = std::make_unique<Board>();
    for (int i = 0; i < kRows; ++i) {
        Row* row = doc->board->appendRow();
        for (int k = 0; k < boardedit::kColumns; ++k)
            boardedit::applyBrush(row->cells[k], static_cast<int8_t>((i + 3 * k) % 11), 0);
    }
    doc->history.reset(doc->board.get());
    return doc;
}

void cursorTo(Quoboard& doc, int32_t number) {
    doc.board->currentRow = boardedit::rowNumbered(*doc.board, number);
    boardedit::fillWindowAroundCursor(*doc.board);
}

double timed(Quoboard& doc, Command command) {
    const auto start = Clock::now();
    (void)doc.executeCommand(command);
    return msSince(start);
}

double redrawMs(Quoboard& doc) {
    const auto start = Clock::now();
    doc.drawScreen();
    screen.present();
    return msSince(start);
}

// Marks rows first..first + kBlockRows - 1 from the bottom up, the cursor
// then on the block's top row.
double markBlock(Quoboard& doc, int32_t first) {
    doc.block.unmark();  // an undo may have put one back
    cursorTo(doc, first);
    const auto start = Clock::now();
    (void)doc.executeCommand(Command::MarkBlock);
    for (int i = 1; i < kBlockRows; ++i) doc.board->currentRow = doc.board->currentRow->next;
    doc.block.span(*doc.board);
    return msSince(start);
}

}  // namespace

int main() {
    floorreport::NoWindow window;
    pc::useBackend(&window);
    if (!screen.init(display::kBoardEditorScreen)) return 1;
    const display::SpriteSheet sheet{};
    auto doc = loadedBoard(sheet);
    const double rowBytes = static_cast<double>(kBlockRows) * sizeof(Row);
    std::printf("board of %d rows; block of %d rows (%.1f MB as rows)\n", kRows, kBlockRows, rowBytes / 1e6);

    // The whole board: B on the first row, then Ctrl+PgUp.
    cursorTo(*doc, 1);
    double ms = timed(*doc, Command::MarkBlock) + timed(*doc, Command::TopRow);
    std::printf("%-34s %8.2f ms\n", "mark the whole board (B, ^PgUp)", ms);
    std::printf("%-34s %8.2f ms\n", "  redraw after it", redrawMs(*doc));
    (void)doc->executeCommand(Command::MarkBlock);

    // B on the middle row: the walk to find its number is the longest.
    cursorTo(*doc, kRows / 2);
    std::printf("%-34s %8.2f ms\n", "B on the middle row", timed(*doc, Command::MarkBlock));
    (void)doc->executeCommand(Command::MarkBlock);

    const int32_t first = kRows / 2 - kBlockRows / 2;
    std::printf("%-34s %8.2f ms\n", "mark 100,000 rows", markBlock(*doc, first));
    std::printf("%-34s %8.2f ms\n", "  redraw after it", redrawMs(*doc));
    std::printf("%-34s %8.2f ms\n", "copy (C)", timed(*doc, Command::CopyRows));
    const size_t clipboardBytes = pc::clipboardText().size();
    std::printf("%-34s %8.2f ms\n", "mirror (M)", timed(*doc, Command::MirrorRows));
    std::printf("%-34s %8.2f ms\n", "  undo", timed(*doc, Command::Undo));

    markBlock(*doc, first);
    // Each step measured alone: no steps held before it.
    doc->history.reset(doc->board.get());
    size_t before = doc->history.memoryBytes();
    std::printf("%-34s %8.2f ms\n", "cut (X)", timed(*doc, Command::CutRows));
    const size_t cutStep = doc->history.memoryBytes() - before;
    std::printf("%-34s %8.2f ms\n", "  redraw after it", redrawMs(*doc));
    std::printf("%-34s %8.2f ms\n", "  undo", timed(*doc, Command::Undo));
    std::printf("%-34s %8.2f ms\n", "  redo", timed(*doc, Command::Redo));

    doc->history.reset(doc->board.get());
    before = doc->history.memoryBytes();
    std::printf("%-34s %8.2f ms\n", "paste (V) of 100,000 rows", timed(*doc, Command::PasteRows));
    const size_t pasteStep = doc->history.memoryBytes() - before;
    std::printf("%-34s %8.2f ms\n", "  redraw after it", redrawMs(*doc));
    std::printf("%-34s %8.2f ms\n", "  undo", timed(*doc, Command::Undo));
    std::printf("board now %d rows\n", doc->board->rowCount);

    std::printf("clipboard text    %9zu bytes  %.2f x the rows\n", clipboardBytes,
                static_cast<double>(clipboardBytes) / rowBytes);
    std::printf("undo step, cut    %9zu bytes  %.2f x the rows (the cut rows included)\n", cutStep,
                static_cast<double>(cutStep) / rowBytes);
    std::printf("undo step, paste  %9zu bytes  %.2f x the rows (the rows are the board's)\n", pasteStep,
                static_cast<double>(pasteStep) / rowBytes);
    screen.restoreTextMode();
    pc::useBackend(nullptr);
    return 0;
}
