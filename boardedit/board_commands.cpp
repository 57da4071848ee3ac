// The keyboard commands: one key becomes one command code, and every code,
// whether from a key or from the mouse handler, is carried out here.
#include <array>
#include <string_view>
#include <tuple>

#include "boardedit/quoboard.h"
#include "boardedit/view_state.h"
#include "display/font.h"
#include "display/input.h"
#include "display/screen.h"

namespace boardedit {

namespace {

uint8_t commandForKey(display::KeyCode key) {
    switch (key) {
    case '?': return CMD_HELP;
    case 'Q': case 'q': return CMD_QUIT;
    case display::KEY_ESC: return CMD_REDRAW;
    case display::KEY_PGUP: return CMD_SCROLL_UP;
    case display::KEY_PGDN: return CMD_SCROLL_DOWN;
    case display::KEY_INS: return CMD_VALUE_UP;
    case display::KEY_DEL: return CMD_VALUE_DOWN;
    case 'I': case 'i': return CMD_INSERT_ROW;
    case 'D': case 'd': return CMD_DELETE_ROW;
    case 'N': case 'n': return CMD_NEW;
    case 'S': case 's': return CMD_SAVE;
    case 'A': case 'a': return CMD_SAVE_AS;
    case 'L': case 'l': return CMD_LOAD;
    case 'Z': case 'z': return CMD_ZOOM;
    case display::KEY_SPACE: return CMD_DRAW_MODE;
    case display::KEY_LEFT: return CMD_LEFT;
    case display::KEY_RIGHT: return CMD_RIGHT;
    case display::KEY_UP: return CMD_UP;
    case display::KEY_DOWN: return CMD_DOWN;
    case 'P': case 'p': return CMD_POWERUP;
    case display::KEY_CTRL_Z: return CMD_UNDO;
    case display::KEY_CTRL_Y: return CMD_REDO;
    default: return CMD_ERROR;
    }
}

constexpr std::array<std::string_view, 8> kHelpLines = {
    "?   -Help          |P - Powerup   ",
    "Q   -Quit          |I - Insert Row",
    "Esc -Redraw Screen |D - Delete Row",
    "PgUp-Scroll Up     |S - Save File ",
    "PgDn-Scroll Down   |A - Save As   ",
    "Spc -Draw Mode     |Z - Zoom      ",
    "Ins -Increase Value|L - Load File ",
    "Del -Decrease Value|N - New File  ",
};

// The cursor cell as it was before a command writes it, to report the
// change to the history afterwards.
class CursorCellWatch {
public:
    explicit CursorCellWatch(Board* board)
        : row(board ? board->currentRow : nullptr),
          column(board ? board->cursorColumn : 0),
          before(row ? row->cells[column] : Cell{}) {}

    void report(BoardHistory& history) const {
        if (row) history.cellChanged(row, column, before);
    }

private:
    Row* row;
    int column;
    Cell before;
};

}  // namespace

void Quoboard::undoCommand(bool redoing) {
    Board* b = board.get();
    if (!b || !(redoing ? history.redo(*b) : history.undo(*b))) return;
    modified = history.matchesSaved(*b) ? 0 : 1;
    redraw = 1;
}

uint8_t Quoboard::keyCommand() {
    if (!display::keyWaiting()) return CMD_NONE;
    return commandForKey(display::readKeyCode());
}

void Quoboard::showHelp() {
    // Over the last picture: the box stays until something asks for a redraw.
    display::fillRect(10, 30, 260, 100, 0);
    int y = 30;
    for (std::string_view line : kHelpLines) {
        display::drawString(10, y, line, 63);
        y += 10;
    }
    if (display::mousePresent) display::hideMouse();
    display::presentBackBuffer();
    if (display::mousePresent) display::showMouse();
}

bool Quoboard::quit() {
    redraw = 1;
    // Asked on every quit, also without changes.
    if (!confirmSave()) return false;
    display::restoreTextMode();
    // The window is gone with the graphics mode; the user's terminal and
    // its scrollback are left as they are, so there is nothing to clear.
    return true;
}

bool Quoboard::executeCommand(uint8_t command) {
    Board* b = board.get();
    // The editing commands mark the document changed and ask for a picture.
    const auto changed = [this] {
        modified = 1;
        redraw = 1;
    };
    // A command that writes the cursor cell is one step of its own (a mouse
    // gesture still open ends before it).
    const auto cursorCellStep = [this, b](auto edit) {
        history.endStep();
        const CursorCellWatch watch(b);
        edit(b);
        watch.report(history);
        history.endStep();
    };

    switch (command) {
    case CMD_NONE:
        break;
    case CMD_HELP:
        showHelp();
        break;
    case CMD_QUIT:
        return quit();
    case CMD_REDRAW:
        redraw = 1;
        break;
    case CMD_SCROLL_UP:
        if (b && scrollUp(*b)) redraw = 1;
        break;
    case CMD_SCROLL_DOWN:
        if (b && scrollDown(*b)) redraw = 1;
        break;
    case CMD_VALUE_UP:
        cursorCellStep(increaseBrush);
        changed();
        break;
    case CMD_VALUE_DOWN:
        cursorCellStep(decreaseBrush);
        changed();
        break;
    case CMD_INSERT_ROW:
        history.endStep();
        // The new row is recorded with the cell draw mode painted on it.
        if (Row* row = insertRowCommand(b)) history.rowInserted(row, b->cursorColumn);
        history.endStep();
        changed();
        break;
    case CMD_DELETE_ROW:
        // The row is kept by the history instead of freed, for undo.
        if (Row* removed = b ? b->detachCurrentRow() : nullptr) {
            history.endStep();
            history.rowDeleted(removed, b->cursorColumn);
            history.endStep();
            changed();
        }
        break;
    // The file commands end the same way whether they worked or not: their
    // message box has told the user, and the next picture replaces it.
    case CMD_NEW:
        std::ignore = newFile();
        redraw = 1;
        break;
    case CMD_SAVE:
        std::ignore = saveFile(fileName().c_str());
        redraw = 1;
        break;
    case CMD_SAVE_AS:
        std::ignore = saveFile(nullptr);
        redraw = 1;
        break;
    case CMD_LOAD:
        if (modified && !confirmSave()) break;
        std::ignore = loadFile(nullptr);
        redraw = 1;
        break;
    case CMD_ZOOM:
        toggleZoom(b);
        redraw = 1;
        break;
    case CMD_DRAW_MODE:
        cursorCellStep(toggleDrawMode);
        if (editing.drawMode) changed();
        break;
    case CMD_LEFT:
    case CMD_RIGHT:
    case CMD_UP:
    case CMD_DOWN: {
        static constexpr std::array<CursorMove, 4> kMoves = {cursorLeft, cursorRight, cursorUp, cursorDown};
        // moveCursorCommand in two halves: the cell written is the one the
        // move reaches.
        if (!b || !kMoves[command - CMD_LEFT](*b)) break;
        cursorCellStep(brushFollowsCursor);
        if (editing.drawMode) modified = 1;
        redraw = 1;
        break;
    }
    case CMD_POWERUP:
        cursorCellStep(cyclePowerup);
        changed();
        break;
    case CMD_UNDO:
        undoCommand(false);
        break;
    case CMD_REDO:
        undoCommand(true);
        break;
    default:
        break;
    }
    return false;
}

}  // namespace boardedit
