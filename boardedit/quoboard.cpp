// The board document: an Editor whose content is one board, kept in files
// below ".\dat\".
#include "boardedit/board_file.h"
#include "boardedit/quoboard.h"
#include "boardedit/run_state.h"
#include "display/folder_names.h"

namespace boardedit {

// Files put into the folder from outside the editor (a browser page's
// uploads) get names that this prompt takes.
static_assert(Editor::kPathCapacity - display::kBoardFolder.size() == display::kBoardNameLimit);

Quoboard::Quoboard(display::Screen& drawingOn, const display::SpriteSheet& frames, RunState& run)
    : Editor(drawingOn), runState(run), sheet(frames) {
    prefix = display::kBoardFolder;
    name.clear();
}

bool Quoboard::writeDocument(pc::TextWriter& out) { return writeBoard(board.get(), out); }

// The reader replaces the board only when the whole file was read; the
// steps of the old board go with it.
bool Quoboard::readDocument(pc::TextReader& in) {
    const bool read = readBoard(in, board, runState.view.visibleRows);
    if (read) {
        history.reset(board.get());
        block.unmark();
    }
    return read;
}

void Quoboard::newDocument() {
    newDefaultBoard(board, runState.view.visibleRows);
    history.reset(board.get());
    block.unmark();
}

void Quoboard::documentSaved() {
    if (board) history.markSaved(*board);
}

}  // namespace boardedit
