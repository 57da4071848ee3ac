// Undo and redo in the board editor: each kind of step taken back and done
// again, where the cursor goes, the linear history, gestures, the modified
// flag and what clears the history.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "boardedit/board_file.h"
#include "boardedit/main_pass.h"
#include "boardedit/quoboard.h"
#include "boardedit/run_state.h"
#include "boardedit/view_state.h"
#include "display/input.h"
#include "display/screen.h"
#include "pc/dos_file.h"
#include "tests/boardedit_editor/editor_fixture.h"
#include "tests/support/board_invariants.h"
#include "tests/support/case_name.h"
#include "tests/support/pointer_steps.h"

namespace editortest {
namespace {

using namespace boardedit;

// Eight rows, each unlike the others; column 3 carries powerups 1..5 on
// some rows. The last line is the first row (the bottom of the board).
std::string distinctBoard() {
    std::string file;
    for (int r = 0; r < 8; ++r) {
        if (r) file += "\r\n";
        for (int k = 0; k < 7; ++k) {
            const int value = (r + k) % 9 + 1;
            const int painted = (r + k) % 2 ? 8 : 0;
            const int powerup = k == 3 ? r % 6 : 0;
            file += (k ? "  " : "") + std::to_string(value) + " " + std::to_string(painted) + " " +
                    std::to_string(powerup);
        }
    }
    return file;
}

// Zoomed in with offset 0: the pad and the powerup strip of window row k
// (0 at the top), column j; a powerup's place in the powerup column.
struct Point {
    int x, y;
};
Point padPoint(int k, int j) { return {4 + 32 * j + 10, 32 * k + 32}; }
Point iconPoint(int k, int j) { return {4 + 32 * j + 12, 32 * k + 25}; }
Point powerupColumnPoint(int powerup) { return {252, 20 + 10 * (powerup - 1) + 3}; }

// Where the cursor is: rows counted from the first (bottom) row.
struct Place {
    int row, column;
    bool operator==(const Place&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Place& p) { return os << "(row " << p.row << ", column " << p.column << ")"; }

class BoardUndo : public EditorRun {
protected:
    void SetUp() override {
        EditorRun::SetUp();
        ASSERT_TRUE(screen.init(display::kBoardEditorScreen));
        int16_t buttons = 0;
        ASSERT_TRUE(display::detectMouse(buttons));
        putDatFile("rows", distinctBoard());
        ASSERT_TRUE(doc.loadFile("rows"));
        doc.redraw = 0;
    }

    std::string content() const {
        pc::StringSink sink;
        pc::TextWriter out(sink);
        EXPECT_TRUE(writeBoard(doc.board.get(), out));
        return sink.bytes();
    }
    Place cursor() const {
        int row = 0;
        for (const Row* r = doc.board->firstRow; r && r != doc.board->currentRow; r = r->next) ++row;
        return {row, doc.board->cursorColumn};
    }
    void expectSound() const {
        EXPECT_EQ(boardInvariantViolation(*doc.board), "");
        EXPECT_TRUE(doc.history.rowSumMatches(doc.board.get()));
    }

    // Each followed by the commands of one pass of the main loop.
    testsupport::PointerSteps hand{[this] { EXPECT_FALSE(runCommands(doc)); }};
    void moveTo(Point p) { hand.moveTo(p.x, p.y); }
    void press(int button) { hand.press(button); }
    void release(int button) { hand.release(button); }
    // Keys as the main loop reads them.
    void key(int code) {
        if (code >= 256)
            pc::machine().keyExtended(static_cast<uint8_t>(code - 256));
        else
            pc::machine().keyChar(static_cast<uint8_t>(code));
        EXPECT_FALSE(runCommands(doc));
    }
    void undo() { key(display::kKeyCtrlZ); }
    void redo() { key(display::kKeyCtrlY); }
    // Takes the cursor elsewhere without changing the board.
    void wander() {
        if (runState.editing.drawMode) {
            EXPECT_FALSE(doc.executeCommand(Command::DrawMode));
        }
        for (Command c : {Command::Up, Command::Up, Command::Up, Command::Right, Command::Right}) EXPECT_FALSE(doc.executeCommand(c));
    }

    display::SpriteSheet sheet{};
    Quoboard doc{screen, sheet, runState};
};

// ---- Every kind of step ---------------------------------------------------

class BoardUndoSteps;

struct StepCase {
    const char* name;
    std::function<void(BoardUndoSteps&)> step;
    Place afterUndo;  // the cursor: where the step's first change is
    Place afterRedo;  // where its last change is
};

class BoardUndoSteps : public BoardUndo, public ::testing::WithParamInterface<StepCase> {
public:
    // The fixture's helpers, for the cases' steps.
    using BoardUndo::key;
    using BoardUndo::moveTo;
    using BoardUndo::press;
    using BoardUndo::release;
    using BoardUndo::runState;
};

TEST_P(BoardUndoSteps, UndoGivesBackTheBoardBeforeAndRedoTheBoardAfter) {
    const StepCase& c = GetParam();
    // The board after loading: cursor on the first row, column 0; the window
    // shows the five bottom rows.
    const std::string before = content();
    c.step(*this);
    const std::string after = content();
    ASSERT_NE(after, before) << "the step changed nothing";
    EXPECT_EQ(doc.history.undoCount(), 1u) << "one step";
    wander();

    doc.redraw = 0;
    undo();
    EXPECT_EQ(content(), before);
    EXPECT_EQ(cursor(), c.afterUndo);
    EXPECT_EQ(doc.modified, 0) << "back to the loaded board";
    EXPECT_EQ(doc.redraw, 1);
    expectSound();

    wander();
    doc.redraw = 0;
    redo();
    EXPECT_EQ(content(), after);
    EXPECT_EQ(cursor(), c.afterRedo);
    EXPECT_EQ(doc.modified, 1);
    EXPECT_EQ(doc.redraw, 1);
    expectSound();

    // And back once more: steps can be walked as often as wanted.
    undo();
    EXPECT_EQ(content(), before);
    redo();
    EXPECT_EQ(content(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BoardUndoSteps,
    ::testing::Values(
        StepCase{"IncreaseValue", [](BoardUndoSteps& editor) { editor.key(display::kKeyIns); }, {0, 0}, {0, 0}},
        StepCase{"DecreaseValue", [](BoardUndoSteps& editor) { editor.key(display::kKeyDel); }, {0, 0}, {0, 0}},
        StepCase{"Powerup", [](BoardUndoSteps& editor) { editor.key('p'); }, {0, 0}, {0, 0}},
        StepCase{"DrawModeOnPaints", [](BoardUndoSteps& editor) { editor.key(' '); }, {0, 0}, {0, 0}},
        StepCase{"ArrowInDrawModePaints",
                 [](BoardUndoSteps& editor) {
                     editor.runState.editing.drawMode = 1;
                     editor.key(display::kKeyUp);
                 },
                 {1, 0}, {1, 0}},
        StepCase{"InsertRow", [](BoardUndoSteps& editor) { editor.key('i'); }, {0, 0}, {0, 0}},
        StepCase{"InsertRowInDrawMode",
                 [](BoardUndoSteps& editor) {
                     editor.runState.editing.drawMode = 1;
                     editor.runState.editing.brushValue = 10;
                     editor.runState.editing.brushPainted = 1;
                     editor.key('I');
                 },
                 {0, 0}, {0, 0}},
        StepCase{"DeleteRow", [](BoardUndoSteps& editor) { editor.key('d'); }, {0, 0}, {0, 0}},
        StepCase{"DeleteRowInTheMiddle",
                 [](BoardUndoSteps& editor) {
                     editor.key(display::kKeyUp);
                     editor.key(display::kKeyUp);
                     editor.key(display::kKeyRight);
                     editor.key('D');
                 },
                 {2, 1}, {1, 1}},
        StepCase{"LeftStroke",
                 [](BoardUndoSteps& editor) {
                     // Window row 0 is the board's row 4.
                     editor.moveTo(padPoint(0, 0));
                     editor.press(0);
                     editor.moveTo(padPoint(0, 1));
                     editor.moveTo(padPoint(1, 1));
                     editor.moveTo(padPoint(1, 2));
                     editor.release(0);
                 },
                 {4, 0}, {3, 2}},
        StepCase{"RightPress",
                 [](BoardUndoSteps& editor) {
                     editor.runState.editing.brushValue = 0;
                     editor.moveTo(padPoint(1, 5));
                     editor.press(1);
                     editor.release(1);
                 },
                 {3, 5}, {3, 5}},
        StepCase{"PowerupFromTheColumn",
                 [](BoardUndoSteps& editor) {
                     editor.moveTo(powerupColumnPoint(5));
                     editor.press(0);
                     editor.moveTo(padPoint(2, 1));
                     editor.release(0);
                 },
                 {2, 1}, {2, 1}},
        StepCase{"PowerupFromCellToCell",
                 [](BoardUndoSteps& editor) {
                     // Board row 4 (the fifth line from the bottom, line 3)
                     // carries powerup 3 in column 3.
                     editor.moveTo(iconPoint(0, 3));
                     editor.press(0);
                     editor.moveTo(padPoint(3, 6));
                     editor.release(0);
                 },
                 {4, 3}, {1, 6}},
        StepCase{"PowerupLiftedAndLost",
                 [](BoardUndoSteps& editor) {
                     editor.moveTo(iconPoint(0, 3));
                     editor.press(0);
                     editor.moveTo({300, 190});
                     editor.release(0);
                 },
                 {4, 3}, {4, 3}}),
    testsupport::NamedCase{});

// ---- The history ------------------------------------------------------------

TEST_F(BoardUndo, NothingToUndoOrRedoDoesNothing) {
    const size_t presented = machine.frames().size();
    undo();
    redo();
    EXPECT_EQ(doc.redraw, 0);
    EXPECT_EQ(doc.modified, 0);
    EXPECT_EQ(machine.frames().size(), presented) << "no box, no picture";
}

TEST_F(BoardUndo, MovesZoomAndBrushChoiceAreNoSteps) {
    for (int k : std::initializer_list<int>{display::kKeyUp, display::kKeyRight, display::kKeyPgUp, display::kKeyPgDn, 'z', 'z'})
        key(k);
    moveTo({285, 4 + 14 * 3 + 6});  // value column
    press(0);
    release(0);
    // A paint with what the cell already holds changes nothing.
    runState.editing.brushValue = doc.board->currentRow->cells[doc.board->cursorColumn].value;
    runState.editing.brushPainted = doc.board->currentRow->cells[doc.board->cursorColumn].painted;
    key(' ');
    EXPECT_EQ(doc.history.undoCount(), 0u);
}

TEST_F(BoardUndo, ANewStepDropsTheStepsThatCouldBeRedone) {
    key(display::kKeyIns);
    key(display::kKeyIns);
    undo();
    key('p');
    const std::string now = content();
    doc.redraw = 0;
    redo();
    EXPECT_EQ(content(), now);
    EXPECT_EQ(doc.redraw, 0);
    EXPECT_EQ(doc.history.undoCount(), 2u);
    EXPECT_EQ(doc.history.redoCount(), 0u);
}

TEST_F(BoardUndo, UndoAndRedoAreRefusedWhileAButtonIsHeld) {
    const std::string before = content();
    key(display::kKeyIns);
    const std::string afterKey = content();
    moveTo(padPoint(0, 0));
    press(0);
    moveTo(padPoint(0, 1));
    const std::string midStroke = content();
    doc.redraw = 0;
    undo();
    EXPECT_EQ(content(), midStroke);
    EXPECT_EQ(doc.redraw, 0);
    moveTo(padPoint(0, 2));
    release(0);
    // The whole stroke is one step, and the key's step is still there.
    undo();
    EXPECT_EQ(content(), afterKey);
    undo();
    EXPECT_EQ(content(), before);
}

TEST_F(BoardUndo, UndoIsRefusedWhileAPowerupIsDragged) {
    moveTo(iconPoint(0, 3));
    press(0);
    moveTo(padPoint(2, 2));
    const std::string lifted = content();
    doc.redraw = 0;
    undo();
    EXPECT_EQ(content(), lifted);
    EXPECT_EQ(doc.redraw, 0);
    release(0);
    EXPECT_EQ(doc.history.undoCount(), 1u) << "lift and drop are one step";
}

TEST_F(BoardUndo, HoldsSixHundredSteps) {
    const std::string before = content();
    for (int i = 0; i < 600; ++i) key(display::kKeyIns);
    for (int i = 0; i < 600; ++i) undo();
    EXPECT_EQ(content(), before);
    EXPECT_EQ(doc.history.undoCount(), 0u);
}

// The history keeps its last 1,000 steps: each inserted row is one, and the
// board grows by a row with each, so no two positions have the same board.
TEST_F(BoardUndo, PastAThousandStepsTheOldestAreForgottenAndOutOfReach) {
    constexpr size_t kOver = 5;
    const std::string start = content();
    const int startRows = doc.board->rowCount;
    for (size_t i = 0; i < BoardHistory::kMaxSteps + kOver; ++i) {
        key('i');
        ASSERT_EQ(doc.history.forgottenCount(), i < BoardHistory::kMaxSteps ? 0 : i + 1 - BoardHistory::kMaxSteps)
            << "after step " << i;
    }
    EXPECT_EQ(doc.history.undoCount(), BoardHistory::kMaxSteps);
    const std::string end = content();

    size_t undone = 0;
    for (; doc.history.canUndo(); ++undone) undo();
    EXPECT_EQ(undone, BoardHistory::kMaxSteps);
    EXPECT_NE(content(), start) << "the board before the forgotten steps is out of reach";
    EXPECT_EQ(doc.board->rowCount, startRows + static_cast<int>(kOver)) << "the forgotten insertions stay";
    EXPECT_EQ(doc.history.forgottenCount(), kOver) << "undo forgets nothing";
    EXPECT_EQ(doc.modified, 1) << "no position of the history has the loaded board";
    expectSound();

    while (doc.history.canRedo()) redo();
    EXPECT_EQ(content(), end);
    expectSound();
}

// ---- modified ------------------------------------------------------------------

TEST_F(BoardUndo, ModifiedIsClearExactlyWhenTheBoardIsBackToTheSavedOne) {
    key(display::kKeyIns);
    key('s');  // saved under "rows"
    ASSERT_EQ(doc.modified, 0);
    key('p');
    undo();
    EXPECT_EQ(doc.modified, 0) << "back to the saved board";
    undo();
    EXPECT_EQ(doc.modified, 1) << "the board before the save";
    redo();
    EXPECT_EQ(doc.modified, 0);
    redo();
    EXPECT_EQ(doc.modified, 1);
    EXPECT_EQ(doc.history.undoCount(), 2u) << "saving keeps the history";
}

TEST_F(BoardUndo, ADifferentWayBackToTheSavedBoardClearsModifiedToo) {
    // Five P's take a pad without a powerup round: none, 1, 2, 3, 4, none.
    key(display::kKeyRight);
    for (int i = 0; i < 5; ++i) key('p');
    EXPECT_EQ(doc.modified, 1);
    undo();
    EXPECT_EQ(doc.modified, 1);
    redo();
    EXPECT_EQ(doc.modified, 0) << "the same cells as loaded, by five steps";
}

TEST_F(BoardUndo, RowsInsertedAndDeletedBackToTheSavedBoard) {
    key(display::kKeyUp);
    key('i');  // a new row of value-1 pads below row 1
    key('d');  // and it goes again
    undo();
    EXPECT_EQ(doc.modified, 1);
    redo();
    EXPECT_EQ(doc.modified, 0);
}

// ---- What clears the history ----------------------------------------------

TEST_F(BoardUndo, NewAndLoadClearTheHistory) {
    key(display::kKeyIns);
    machine.key('n');  // don't save
    key('N');
    const std::string fresh = content();
    doc.redraw = 0;
    undo();
    EXPECT_EQ(content(), fresh);
    EXPECT_EQ(doc.redraw, 0);

    key(display::kKeyIns);
    machine.key('n').text("rows").key(display::kKeyEnter);
    key('L');
    const std::string loaded = content();
    ASSERT_EQ(loaded, distinctBoard());
    doc.redraw = 0;
    undo();
    EXPECT_EQ(content(), loaded);
    EXPECT_EQ(doc.redraw, 0);
    EXPECT_EQ(doc.history.redoCount(), 0u);
}

TEST_F(BoardUndo, AFailedLoadKeepsTheHistory) {
    key(display::kKeyIns);
    machine.key('n').text("none").key(display::kKeyEnter);
    key('L');
    EXPECT_EQ(doc.history.undoCount(), 1u);
}

}  // namespace
}  // namespace editortest
