// Keys to command codes, and what each code does to the document's flags.
#include <gtest/gtest.h>

#include "boardedit/quoboard.h"
#include "boardedit/run_state.h"
#include "boardedit/view_state.h"
#include "display/input.h"
#include "display/screen.h"
#include "tests/boardedit_editor/editor_fixture.h"

namespace editortest {
namespace {

using namespace boardedit;

// Drives the document's key reader and command executor directly, not through a full editor run,
// so each test calls keyCommand or executeCommand itself and then reads the modified and redraw
// flags the call left.
class Commands : public EditorRun {
protected:
    // The screen is set up before the document can draw, and newDocument gives doc its default
    // board; tests that need no board build their own Quoboard instead.
    void SetUp() override {
        EditorRun::SetUp();
        ASSERT_TRUE(screen.init(display::kBoardEditorScreen));
        doc.newDocument();
    }
    // The next code keyCommand gives that is not Command::None.
    Command nextCommand() {
        // keyCommand returns Command::None while no key is waiting, so it is polled; after 1000
        // empty polls the test fails instead of hanging.
        for (int polls = 0; polls < 1000; ++polls)
            if (Command code = doc.keyCommand(); code != Command::None) return code;
        ADD_FAILURE() << "no key came";
        return Command::None;
    }

    // Members are built in declaration order, so sheet exists before doc's constructor is handed
    // it.
    display::SpriteSheet sheet{};
    Quoboard doc{screen, sheet, runState};
};

TEST_F(Commands, KeysAndTheirCodes) {
    struct Case {
        int key;
        Command code;
    };
    // Plain keys are their character codes and 27, 26 and 25 are control codes; the rest are
    // written as 256 plus a number, checked here only by the command each gives.
    const Case cases[] = {
        {'?', Command::Help},           {'Q', Command::Quit},           {'q', Command::Quit},
        {27, Command::Redraw},          {256 + 73, Command::ScrollUp},  {256 + 81, Command::ScrollDown},
        {256 + 82, Command::ValueUp},   {256 + 83, Command::ValueDown}, {'I', Command::InsertRow},
        {'i', Command::InsertRow},      {'D', Command::DeleteRow},      {'d', Command::DeleteRow},
        {'N', Command::New},            {'n', Command::New},            {'S', Command::Save},
        {'s', Command::Save},           {'A', Command::SaveAs},         {'a', Command::SaveAs},
        {'L', Command::Load},           {'l', Command::Load},           {'Z', Command::Zoom},
        {'z', Command::Zoom},           {' ', Command::DrawMode},       {256 + 75, Command::Left},
        {256 + 77, Command::Right},     {256 + 72, Command::Up},        {256 + 80, Command::Down},
        {'P', Command::Powerup},        {'p', Command::Powerup},        {26, Command::Undo},
        {25, Command::Redo},
        // Keys without a command.
        {'/', Command::Unknown},        {'w', Command::Unknown},        {13, Command::Unknown},
        {8, Command::Unknown},          {256 + 0x3B, Command::Unknown}, {256 + 0x47, Command::Unknown},
        {256 + 0x4F, Command::Unknown}, {256 + 0x10, Command::Unknown}, {'1', Command::Unknown},
    };
    // Every key is queued before any is read, so the second loop also checks that codes come out
    // in the order the keys went in.
    for (const Case& c : cases) machine.key(c.key);
    for (const Case& c : cases) EXPECT_EQ(nextCommand(), c.code) << "key " << c.key;
    // No key waiting: Command::None, and nothing is read or drawn.
    EXPECT_EQ(doc.keyCommand(), Command::None);
    // Reading keys alone records no frame.
    EXPECT_TRUE(machine.frames().empty());
}

TEST_F(Commands, FlagsOfEachCode) {
    // On the new default board: the window shows its top five rows, the
    // cursor is on the top row's first cell, draw mode is off.
    struct Case {
        Command code;
        uint8_t modified, redraw;
    };
    // At the top-left corner ScrollUp, Up and Left have nowhere to go and set nothing, while
    // ScrollDown, Down and Right only move the view or cursor, setting redraw; edits set both
    // flags.
    const Case cases[] = {
        {Command::None, 0, 0},       {Command::Redraw, 0, 1},     {Command::ScrollUp, 0, 0},  // nothing above
        {Command::ScrollDown, 0, 1}, {Command::ValueUp, 1, 1},    {Command::ValueDown, 1, 1},
        {Command::InsertRow, 1, 1},  {Command::DeleteRow, 1, 1},  {Command::Zoom, 0, 1},
        {Command::DrawMode, 1, 1},   {Command::Left, 0, 0},       {Command::Right, 0, 1},
        {Command::Up, 0, 0},         {Command::Down, 0, 1},       {Command::Powerup, 1, 1},
        {Command::Help, 0, 0},
    };
    // State and document are rebuilt and both flags cleared each time, so each case sees only what
    // its own code set.
    for (const Case& c : cases) {
        runState = RunState{};
        doc.newDocument();
        doc.modified = 0;
        doc.redraw = 0;
        // executeCommand returns true only for a confirmed quit, so every code here gives false.
        EXPECT_FALSE(doc.executeCommand(c.code)) << int(c.code);
        EXPECT_EQ(doc.modified, c.modified) << int(c.code);
        EXPECT_EQ(doc.redraw, c.redraw) << int(c.code);
    }
}

// With draw mode on, a move paints the brush value into the cell it lands on: from cell 0, Right
// writes 0 into cells[1].
TEST_F(Commands, MovesInDrawModePaint) {
    runState.editing.drawMode = 1;
    runState.editing.brushValue = 0;
    EXPECT_FALSE(doc.executeCommand(Command::Right));
    EXPECT_EQ(doc.modified, 1);
    EXPECT_EQ(doc.redraw, 1);
    EXPECT_EQ(doc.board->currentRow->cells[1].value, 0);
}

// Turning draw mode off only clears the setting: no flag is set.
TEST_F(Commands, DrawModeOffAsksForNothing) {
    runState.editing.drawMode = 1;
    EXPECT_FALSE(doc.executeCommand(Command::DrawMode));
    EXPECT_EQ(runState.editing.drawMode, 0);
    EXPECT_EQ(doc.modified, 0);
    EXPECT_EQ(doc.redraw, 0);
}

// Deleting until firstRow is null leaves no row, so DeleteRow finds nothing to remove.
TEST_F(Commands, DeleteOnAnEmptyBoardAsksForNothing) {
    while (doc.board->firstRow) ASSERT_TRUE(doc.board->deleteRow());
    EXPECT_FALSE(doc.executeCommand(Command::DeleteRow));
    EXPECT_EQ(doc.modified, 0);
    EXPECT_EQ(doc.redraw, 0);
    // Insert still counts as a change.
    EXPECT_FALSE(doc.executeCommand(Command::InsertRow));
    EXPECT_EQ(doc.modified, 1);
}

// A Quoboard without newDocument has no board; these codes return false and set no flag.
TEST_F(Commands, CommandsWithoutABoardChangeNothing) {
    Quoboard empty(screen, sheet, runState);
    for (Command code : {Command::ScrollUp, Command::ScrollDown, Command::Left, Command::Right, Command::Up,
                         Command::Down, Command::DeleteRow})
        EXPECT_FALSE(empty.executeCommand(code));
    EXPECT_EQ(empty.redraw, 0);
    EXPECT_EQ(empty.modified, 0);
}

// The screen is filled with colour 15 first, so any pixel still 15 after Help was not drawn by the
// help box.
TEST_F(Commands, HelpBoxDrawsOverTheLastPicture) {
    screen.fillRect(0, 0, 320, 200, 15);
    EXPECT_FALSE(doc.executeCommand(Command::Help));
    const auto& f = machine.lastFrame();
    auto at = [&](int x, int y) { return f.video[static_cast<size_t>(y) * 320 + x]; };
    EXPECT_EQ(at(9, 30), 15);     // left of the box
    EXPECT_EQ(at(10, 129), 0);    // the box's last row
    EXPECT_EQ(at(10, 130), 15);   // below it
    EXPECT_EQ(at(290, 45), 15);   // right of the text
    // The lines run 12 pixels past the black box: text pixels there, on the
    // old picture.
    bool textPastBox = false;
    for (int y = 30; y < 108; ++y)
        for (int x = 270; x < 282; ++x) textPastBox |= at(x, y) == 63;
    EXPECT_TRUE(textPastBox);
    // The box is drawn over the current picture, so no full redraw is asked for.
    EXPECT_EQ(doc.redraw, 0);
}

TEST_F(Commands, QuitReturnsToTextModeOnlyWhenConfirmed) {
    // "c" answers the first Quit's question and cancels it; "n" is the answer read by the second
    // Quit, which then leaves for mode 0x03.
    machine.key('c').key('n');
    EXPECT_FALSE(doc.executeCommand(Command::Quit)) << "cancelled";
    EXPECT_EQ(doc.redraw, 1);
    EXPECT_EQ(machine.modes(), std::vector<uint8_t>{0x13});
    EXPECT_TRUE(doc.executeCommand(Command::Quit));
    EXPECT_EQ(machine.modes(), (std::vector<uint8_t>{0x13, 0x03}));
}

}  // namespace
}  // namespace editortest
