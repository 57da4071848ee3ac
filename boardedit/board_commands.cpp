// The keyboard commands: one key becomes one command code, and every code,
// whether from a key or from the mouse handler, is carried out here.
#include <array>
#include <string_view>
#include <tuple>

#include "boardedit/quoboard.h"
#include "boardedit/run_state.h"
#include "boardedit/view_state.h"
#include "display/font.h"
#include "display/input.h"
#include "display/palette.h"
#include "display/screen.h"

namespace boardedit {

namespace {

Command commandForKey(display::KeyCode key) {
    switch (key) {
    case '?': return Command::Help;
    case 'Q': case 'q': return Command::Quit;
    case display::kKeyEsc: return Command::Redraw;
    case display::kKeyPgUp: return Command::ScrollUp;
    case display::kKeyPgDn: return Command::ScrollDown;
    case display::kKeyIns: return Command::ValueUp;
    case display::kKeyDel: return Command::ValueDown;
    case 'I': case 'i': return Command::InsertRow;
    case 'D': case 'd': return Command::DeleteRow;
    case 'N': case 'n': return Command::New;
    case 'S': case 's': return Command::Save;
    case 'A': case 'a': return Command::SaveAs;
    case 'L': case 'l': return Command::Load;
    case 'Z': case 'z': return Command::Zoom;
    case display::kKeySpace: return Command::DrawMode;
    case display::kKeyLeft: return Command::Left;
    case display::kKeyRight: return Command::Right;
    case display::kKeyUp: return Command::Up;
    case display::kKeyDown: return Command::Down;
    case 'P': case 'p': return Command::Powerup;
    case display::kKeyCtrlZ: return Command::Undo;
    case display::kKeyCtrlY: return Command::Redo;
    case 'B': case 'b': return Command::MarkBlock;
    case 'C': case 'c': return Command::CopyRows;
    case 'X': case 'x': return Command::CutRows;
    case 'V': case 'v': return Command::PasteRows;
    case 'M': case 'm': return Command::MirrorRows;
    case 'G': case 'g': return Command::GoToRow;
    case 'H': case 'h': return Command::Keys;
    case display::kKeyCtrlPgUp: return Command::TopRow;
    case display::kKeyCtrlPgDn: return Command::BottomRow;
    default: return Command::Unknown;
    }
}

// The help box, drawn in black over the last picture, one line every 10
// pixels.
constexpr int kHelpX = 10, kHelpY = 30, kHelpWidth = 260, kHelpHeight = 100, kHelpLineHeight = 10;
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
    // The rows changed; a step that moved whole rows puts its block back.
    block.unmark();
    if (const Placement* place = history.restoredPlacement(); place && place->blockAnchor)
        block.markAt(place->blockAnchor, place->blockAnchorNumber);
    modified = history.matchesSaved(*b) ? 0 : 1;
    redraw = 1;
}

Command Quoboard::keyCommand() {
    if (!display::keyWaiting()) return Command::None;
    return commandForKey(display::readKeyCode());
}

void Quoboard::showHelp() {
    // Over the last picture: the box stays until something asks for a redraw.
    screen.fillRect(kHelpX, kHelpY, kHelpWidth, kHelpHeight, display::kBlack);
    int y = kHelpY;
    for (std::string_view line : kHelpLines) {
        display::drawString(screen, kHelpX, y, line, display::kBoxText);
        y += kHelpLineHeight;
    }
    if (display::mousePresent) display::hideMouse();
    screen.present();
    if (display::mousePresent) display::showMouse();
}

bool Quoboard::quit() {
    redraw = 1;
    // Asked on every quit, also without changes.
    if (!confirmSave()) return false;
    screen.restoreTextMode();
    // The window is gone with the graphics mode; the user's terminal and
    // its scrollback are left as they are, so there is nothing to clear.
    return true;
}

bool Quoboard::executeCommand(Command command) {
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
        edit(b, runState);
        watch.report(history);
        history.endStep();
    };

    switch (command) {
    case Command::None:
        break;
    case Command::Help:
        showHelp();
        break;
    case Command::Quit:
        return quit();
    case Command::Redraw:
        redraw = 1;
        break;
    case Command::ScrollUp:
        if (b && scrollUp(*b, runState.view)) redraw = 1;
        break;
    case Command::ScrollDown:
        if (b && scrollDown(*b, runState.view)) redraw = 1;
        break;
    case Command::ValueUp:
        cursorCellStep(increaseBrush);
        changed();
        break;
    case Command::ValueDown:
        cursorCellStep(decreaseBrush);
        changed();
        break;
    case Command::InsertRow:
        history.endStep();
        // The new row is recorded with the cell draw mode painted on it.
        if (Row* row = insertRowCommand(b, runState)) {
            history.rowInserted(row, b->cursorColumn);
            block.unmark();
        }
        history.endStep();
        changed();
        break;
    case Command::DeleteRow:
        // The row is kept by the history instead of freed, for undo.
        if (Row* removed = b ? b->detachCurrentRow() : nullptr) {
            history.endStep();
            history.rowDeleted(removed, b->cursorColumn);
            history.endStep();
            block.unmark();
            changed();
        }
        break;
    // The file commands end the same way whether they worked or not: their
    // message box has told the user, and the next picture replaces it.
    case Command::New:
        std::ignore = newFile();
        redraw = 1;
        break;
    case Command::Save:
        std::ignore = saveFile(fileName().c_str(), fileNameOrigin());
        redraw = 1;
        break;
    case Command::SaveAs:
        std::ignore = saveFile(nullptr);
        redraw = 1;
        break;
    case Command::Load:
        if (modified && !confirmSave()) break;
        std::ignore = loadFile(nullptr);
        redraw = 1;
        break;
    case Command::Zoom:
        toggleZoom(b, runState);
        redraw = 1;
        break;
    case Command::DrawMode:
        cursorCellStep(toggleDrawMode);
        if (runState.editing.drawMode) changed();
        break;
    case Command::Left:
    case Command::Right:
    case Command::Up:
    case Command::Down: {
        static constexpr std::array<CursorMove, 4> kMoves = {cursorLeft, cursorRight, cursorUp, cursorDown};
        // moveCursorCommand in two halves: the cell written is the one the
        // move reaches.
        const auto move = static_cast<size_t>(command) - static_cast<size_t>(Command::Left);
        if (!b || !kMoves[move](*b, runState.view)) break;
        cursorCellStep(brushFollowsCursor);
        if (runState.editing.drawMode) modified = 1;
        redraw = 1;
        break;
    }
    case Command::Powerup:
        cursorCellStep([](Board* at, RunState&) { cyclePowerup(at); });
        changed();
        break;
    case Command::Undo:
        undoCommand(false);
        break;
    case Command::Redo:
        undoCommand(true);
        break;
    case Command::MarkBlock:
    case Command::CopyRows:
    case Command::CutRows:
    case Command::PasteRows:
    case Command::MirrorRows:
    case Command::GoToRow:
    case Command::TopRow:
    case Command::BottomRow:
    case Command::Keys:
        blockCommand(command);
        break;
    default:
        break;
    }
    return false;
}

}  // namespace boardedit
