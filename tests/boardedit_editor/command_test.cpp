// Keys to command codes, and what each code does to the document's flags.
#include <gtest/gtest.h>

#include "boardedit/quoboard.h"
#include "boardedit/view_state.h"
#include "display/input.h"
#include "display/screen.h"
#include "tests/boardedit_editor/editor_fixture.h"

namespace editortest {
namespace {

using namespace boardedit;

class Commands : public EditorRun {
protected:
    void SetUp() override {
        EditorRun::SetUp();
        ASSERT_TRUE(display::initScreen(display::kBoardEditorScreen));
        doc.newDocument();
    }
    // The next code keyCommand gives that is not CMD_NONE.
    uint8_t nextCommand() {
        for (int polls = 0; polls < 1000; ++polls)
            if (uint8_t code = doc.keyCommand(); code != CMD_NONE) return code;
        ADD_FAILURE() << "no key came";
        return CMD_NONE;
    }

    display::SpriteSheet sheet{};
    Quoboard doc{sheet};
};

TEST_F(Commands, KeysAndTheirCodes) {
    struct Case {
        int key;
        uint8_t code;
    };
    const Case cases[] = {
        {'?', CMD_HELP},        {'Q', CMD_QUIT},          {'q', CMD_QUIT},
        {27, CMD_REDRAW},       {256 + 73, CMD_SCROLL_UP}, {256 + 81, CMD_SCROLL_DOWN},
        {256 + 82, CMD_VALUE_UP}, {256 + 83, CMD_VALUE_DOWN}, {'I', CMD_INSERT_ROW},
        {'i', CMD_INSERT_ROW},  {'D', CMD_DELETE_ROW},    {'d', CMD_DELETE_ROW},
        {'N', CMD_NEW},         {'n', CMD_NEW},           {'S', CMD_SAVE},
        {'s', CMD_SAVE},        {'A', CMD_SAVE_AS},       {'a', CMD_SAVE_AS},
        {'L', CMD_LOAD},        {'l', CMD_LOAD},          {'Z', CMD_ZOOM},
        {'z', CMD_ZOOM},        {' ', CMD_DRAW_MODE},     {256 + 75, CMD_LEFT},
        {256 + 77, CMD_RIGHT},  {256 + 72, CMD_UP},       {256 + 80, CMD_DOWN},
        {'P', CMD_POWERUP},     {'p', CMD_POWERUP},       {26, CMD_UNDO},
        {25, CMD_REDO},
        // Keys without a command.
        {'/', CMD_ERROR},       {'x', CMD_ERROR},         {13, CMD_ERROR},
        {8, CMD_ERROR},         {256 + 0x3B, CMD_ERROR},  {256 + 0x47, CMD_ERROR},
        {256 + 0x4F, CMD_ERROR}, {256 + 0x10, CMD_ERROR}, {'1', CMD_ERROR},
    };
    for (const Case& c : cases) machine.key(c.key);
    for (const Case& c : cases) EXPECT_EQ(nextCommand(), c.code) << "key " << c.key;
    // No key waiting: CMD_NONE, and nothing is read or drawn.
    EXPECT_EQ(doc.keyCommand(), CMD_NONE);
    EXPECT_TRUE(machine.frames().empty());
}

TEST_F(Commands, FlagsOfEachCode) {
    // On the new default board: the window shows its top five rows, the
    // cursor is on the top row's first cell, draw mode is off.
    struct Case {
        uint8_t code;
        uint8_t modified, redraw;
    };
    const Case cases[] = {
        {CMD_NONE, 0, 0},        {CMD_REDRAW, 0, 1},     {CMD_SCROLL_UP, 0, 0},  // nothing above
        {CMD_SCROLL_DOWN, 0, 1}, {CMD_VALUE_UP, 1, 1},   {CMD_VALUE_DOWN, 1, 1},
        {CMD_INSERT_ROW, 1, 1},  {CMD_DELETE_ROW, 1, 1}, {CMD_ZOOM, 0, 1},
        {CMD_DRAW_MODE, 1, 1},   {CMD_LEFT, 0, 0},       {CMD_RIGHT, 0, 1},
        {CMD_UP, 0, 0},          {CMD_DOWN, 0, 1},       {CMD_POWERUP, 1, 1},
        {CMD_HELP, 0, 0},
    };
    for (const Case& c : cases) {
        resetViewState();
        doc.newDocument();
        doc.modified = 0;
        doc.redraw = 0;
        EXPECT_FALSE(doc.executeCommand(c.code)) << int(c.code);
        EXPECT_EQ(doc.modified, c.modified) << int(c.code);
        EXPECT_EQ(doc.redraw, c.redraw) << int(c.code);
    }
}

TEST_F(Commands, MovesInDrawModePaint) {
    editing.drawMode = 1;
    editing.brushValue = 0;
    EXPECT_FALSE(doc.executeCommand(CMD_RIGHT));
    EXPECT_EQ(doc.modified, 1);
    EXPECT_EQ(doc.redraw, 1);
    EXPECT_EQ(doc.board->currentRow->cells[1].value, 0);
}

TEST_F(Commands, DrawModeOffAsksForNothing) {
    editing.drawMode = 1;
    EXPECT_FALSE(doc.executeCommand(CMD_DRAW_MODE));
    EXPECT_EQ(editing.drawMode, 0);
    EXPECT_EQ(doc.modified, 0);
    EXPECT_EQ(doc.redraw, 0);
}

TEST_F(Commands, DeleteOnAnEmptyBoardAsksForNothing) {
    while (doc.board->firstRow) ASSERT_TRUE(doc.board->deleteRow());
    EXPECT_FALSE(doc.executeCommand(CMD_DELETE_ROW));
    EXPECT_EQ(doc.modified, 0);
    EXPECT_EQ(doc.redraw, 0);
    // Insert still counts as a change.
    EXPECT_FALSE(doc.executeCommand(CMD_INSERT_ROW));
    EXPECT_EQ(doc.modified, 1);
}

TEST_F(Commands, CommandsWithoutABoardChangeNothing) {
    Quoboard empty(sheet);
    for (uint8_t code : {CMD_SCROLL_UP, CMD_SCROLL_DOWN, CMD_LEFT, CMD_RIGHT, CMD_UP, CMD_DOWN, CMD_DELETE_ROW})
        EXPECT_FALSE(empty.executeCommand(code));
    EXPECT_EQ(empty.redraw, 0);
    EXPECT_EQ(empty.modified, 0);
}

TEST_F(Commands, HelpBoxDrawsOverTheLastPicture) {
    display::fillRect(0, 0, 320, 200, 15);
    EXPECT_FALSE(doc.executeCommand(CMD_HELP));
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
    EXPECT_EQ(doc.redraw, 0);
}

TEST_F(Commands, QuitReturnsToTextModeOnlyWhenConfirmed) {
    machine.key('c').key('n');
    EXPECT_FALSE(doc.executeCommand(CMD_QUIT)) << "cancelled";
    EXPECT_EQ(doc.redraw, 1);
    EXPECT_EQ(machine.modes(), std::vector<uint8_t>{0x13});
    EXPECT_TRUE(doc.executeCommand(CMD_QUIT));
    EXPECT_EQ(machine.modes(), (std::vector<uint8_t>{0x13, 0x03}));
}

}  // namespace
}  // namespace editortest
