// The board document: an Editor whose content is one board, kept in files
// below ".\dat\".
#include "boardedit/board_file.h"
#include "boardedit/quoboard.h"

namespace boardedit {

Quoboard::Quoboard(const display::SpriteSheet& frames) : sheet(frames) {
    prefix = ".\\dat\\";
    name.clear();
}

uint8_t Quoboard::writeDocument(pc::TextWriter& out) { return writeBoard(board.get(), out); }

// The reader replaces the board only when the whole file was read; the
// steps of the old board go with it.
uint8_t Quoboard::readDocument(pc::TextReader& in) {
    const uint8_t result = readBoard(in, board);
    if (result == 0) history.reset(board.get());
    return result;
}

void Quoboard::newDocument() {
    newDefaultBoard(board);
    history.reset(board.get());
}

void Quoboard::documentSaved() {
    if (board) history.markSaved(*board);
}

}  // namespace boardedit
