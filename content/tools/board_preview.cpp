#include "content/tools/board_preview.h"

#include <memory>

#include "boardedit/board_file.h"
#include "boardedit/board_model.h"
#include "boardedit/board_render.h"
#include "boardedit/view_state.h"
#include "content/tools/board_text.h"
#include "pc/dos_file.h"

namespace content {

namespace {

// The row of the file's line `line` (0 = the first line, the board's top
// row), or null when the board has no such line.
boardedit::Row* rowOfLine(const boardedit::Board& board, int line) {
    if (line < 0) return nullptr;
    boardedit::Row* row = board.lastRow;
    for (int i = 0; i < line && row; ++i) row = row->prev;
    return row;
}

// The brush of the picture: a brush that is no entry marks none.
boardedit::EditingState brushOnly(int brush) {
    boardedit::EditingState editing;
    editing.brushValue = static_cast<int8_t>(brush >= 0 && brush < boardedit::kValueEntries ? brush : -1);
    return editing;
}

}  // namespace

bool drawBoardPreview(const std::string& boardText, const BoardPreviewView& window, const display::SpriteSheet& sheet,
                      display::Screen& screen, std::string& error) {
    const BoardParse parse = parseBoardText(boardText);
    if (!parse.ok) {
        error = parse.error;
        return false;
    }
    if (window.topLine < 0) {
        error = "the top line is 0 or more, not " + std::to_string(window.topLine);
        return false;
    }
    // The board as the editor reads the file, so the picture is the one the
    // editor shows of it.
    pc::TextReader in(boardText);
    std::unique_ptr<boardedit::Board> board;
    if (!boardedit::readBoard(in, board)) {
        error = "the board editor does not read this board";
        return false;
    }

    boardedit::Row* top = rowOfLine(*board, window.topLine);
    if (top) boardedit::anchorTop(*board, top);
    const bool cursorShown = window.cursorColumn >= 0 && window.cursorColumn < boardedit::kColumns;
    board->currentRow = cursorShown ? rowOfLine(*board, window.cursorLine) : nullptr;
    board->cursorColumn = static_cast<uint16_t>(cursorShown ? window.cursorColumn : 0);
    board->scrollOffset = 0;
    boardedit::drawBoardEditorScreen(screen, top ? board.get() : nullptr, sheet, boardedit::kZoomedIn,
                                     brushOnly(window.brush), {});
    return true;
}

}  // namespace content
