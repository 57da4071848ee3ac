// The window's title follows the open board: its name, a mark while there
// are unsaved changes, and the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/input.h"
#include "tests/boardedit_editor/editor_fixture.h"

namespace editortest {
namespace {

using display::kKeyEnter;
using display::kKeyIns;
using Titles = std::vector<std::string>;

class WindowTitle : public EditorRun {};

TEST_F(WindowTitle, FollowsTheNameAndTheUnsavedChanges) {
    machine.key(kKeyIns).key('a').text("level1").key(kKeyEnter).key(kKeyIns).key('n').key('n');
    machine.key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(machine.titles(), (Titles{"untitled - quoboard", "untitled* - quoboard", "level1 - quoboard",
                                        "level1* - quoboard", "untitled - quoboard"}));
}

TEST_F(WindowTitle, NamesTheBoardFromTheCommandLineBeforeTheFirstKey) {
    putDatFile("level2", defaultBoardFile());
    machine.key('q').key('n');
    ASSERT_EQ(run({"level2"}), 0);
    EXPECT_EQ(machine.titles(), Titles{"level2 - quoboard"});
    // Already on the title screen, the first picture.
    ASSERT_FALSE(machine.frames().empty());
}

TEST_F(WindowTitle, AFailedSaveKeepsTheMark) {
    // S, and Enter on no name: there is no file to save to.
    machine.key(kKeyIns).key('s').key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(machine.title(), "untitled* - quoboard");
}

TEST_F(WindowTitle, ShowsATypedNameBeyondAsciiAsTheSameCharacters) {
    // "café" typed: the keyboard gives code page 437's 0x82 for é. The
    // file on the host has the same name in UTF-8, and loads by it again.
    machine.key('a').text("caf\x82").key(kKeyEnter).key('l').text("caf\x82").key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(machine.title(), "caf\xC3\xA9 - quoboard");
    EXPECT_EQ(datListing(), std::vector<std::string>{"caf\xC3\xA9"});
    EXPECT_EQ(datFile("caf\xC3\xA9"), defaultBoardFile());
    EXPECT_TRUE(framesShow(machine.frames(), "Loaded File"));
}

}  // namespace
}  // namespace editortest
