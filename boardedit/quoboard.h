// The board editor's document: a board, its file below ".\dat\", and the
// dialogues and commands that work on it.
#pragma once

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "boardedit/board_history.h"
#include "boardedit/board_model.h"
#include "boardedit/editor_document.h"
#include "boardedit/row_block.h"
#include "boardedit/run_state.h"
#include "display/input.h"
#include "display/spritesheet.h"
#include "pc/screen_point.h"

namespace boardedit {

// What a key or the mouse asks the editor to do. The values are the
// command bytes the editor has always used.
enum class Command : uint8_t {
    None = 0,  // no key was waiting
    Help = 1,
    Quit = 2,
    Redraw = 3,
    ScrollUp = 4,
    ScrollDown = 5,
    ValueUp = 7,
    ValueDown = 8,
    InsertRow = 9,
    DeleteRow = 10,
    New = 11,
    Save = 12,
    SaveAs = 13,
    Load = 14,
    Zoom = 19,
    DrawMode = 20,
    Left = 23,
    Right = 24,
    Up = 25,
    Down = 26,
    Powerup = 27,
    Undo = 28,  // Ctrl+Z
    Redo = 29,  // Ctrl+Y
    MarkBlock = 30,  // B: mark or unmark a block of rows
    CopyRows = 31,   // C
    CutRows = 32,    // X
    PasteRows = 33,  // V
    MirrorRows = 34, // M
    GoToRow = 35,    // G
    TopRow = 36,     // Ctrl+PgUp
    BottomRow = 37,  // Ctrl+PgDn
    Keys = 38,       // H: the keys the help box does not list
    Unknown = 255,  // a key without a command
};

// What the mouse handler remembers between passes.
struct PointerHistory {
    pc::ScreenPoint moved, leftPress, rightPress, leftRelease, rightRelease;
    // Where the left button's stroke was last seen (its press, then each
    // move), while stroking: a move paints from there, so that a fast hand
    // leaves no pad it crossed unpainted.
    pc::ScreenPoint strokeFrom;
    bool stroking = false;
};

class Quoboard final : public Editor {
public:
    // The run's state outlives the document; it is shared with whatever
    // board is open.
    Quoboard(display::Screen& screen, const display::SpriteSheet& sheet, RunState& run);
    ~Quoboard() override = default;

    void drawScreen() override;                         // board_render.cpp
    bool pictureFollowsPointer() const override;        // board_render.cpp
    bool writeDocument(pc::TextWriter& out) override;  // quoboard.cpp
    bool readDocument(pc::TextReader& in) override;
    void newDocument() override;
    void documentSaved() override;

    Command keyCommand();  // board_commands.cpp
    // True when the command ended the editor: a quit that went through.
    [[nodiscard]] bool executeCommand(Command command);
    Command handleMouse();  // board_mouse.cpp

    std::unique_ptr<Board> board;
    uint8_t redraw = 0;
    PointerHistory pointer;
    // The steps of this board that can be undone and redone.
    BoardHistory history;
    // The marked rows; every change of the rows themselves unmarks them.
    RowBlock block;
    // The view and the editing state of the run.
    RunState& runState;

private:
    const display::SpriteSheet& sheet;
    void showHelp();
    bool quit();
    // Undo (or redo) one step from the main loop: the cursor goes where it
    // happened, modified tells whether the board differs from the saved one.
    // Nothing at all happens when there is no step or a gesture is going on.
    void undoCommand(bool redoing);

    // block_commands.cpp: the block's commands. Without a block they act
    // on the cursor row.
    void blockCommand(Command command);
    Placement placement() const;
    std::optional<BlockSpan> selectedRows();
    bool copyRows(const BlockSpan& rows);  // false when the rows could not be copied
    void cutRows(const BlockSpan& rows);
    void pasteRows();
    void mirrorRows(const BlockSpan& rows);
    void goToRow();
    void showKeys();
};

// The board editor's main routine, from the command line to the end of the
// run. Messages go to out; the result is the exit status (0 or -1).
// Ended by TERM or HUP, the unsaved work goes to a recovery copy named on
// err, and the result is 128 + the signal's number.
int runQuoboard(int argc, const char* const* argv, std::ostream& out, std::ostream& err = std::cerr);

}  // namespace boardedit
