// The start of a run: the command line, the mouse, the sprite sheet, the
// graphics screen, the first board and the title screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "boardedit/quoboard.h"

#include "display/input.h"
#include "tests/boardedit_editor/editor_fixture.h"
#include "tests/support/golden.h"

namespace editortest {
namespace {

using display::kKeyEnter;
using display::kKeyEsc;

// Startup adds nothing to EditorRun; its tests either drive the headless machine through run() or
// call runQuoboard themselves when they need the raw argument list.
class Startup : public EditorRun {};

// The exact text the help options print; cases below compare the whole output against it, so any
// change in spacing breaks them.
const std::string kUsage =
    "Usage:\n"
    "  quoboard [options] [filename]\n"
    "    options:\n"
    "      -? or -h       - this help screen\n"
    "      -s filename    - specify sprite filename\n";

// Options are read left to right and the first one that decides the run wins: "-help -x" ends with
// the usage and status 0, while "-x -h" fails on -x first; a second plain argument is refused as
// "invalid argument".
TEST_F(Startup, CommandLinesThatEndTheProgramBeforeAnythingElse) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string output;
    };
    const std::vector<Case> cases = {
        {{"-x"}, -1, "-x - invalid command line option\n"},
        {{"-"}, -1, "- - invalid command line option\n"},
        {{"a", "b"}, -1, "b - invalid argument\n"},
        {{"/?"}, 0, kUsage},
        {{"-H"}, 0, kUsage},
        {{"-help", "-x"}, 0, kUsage},
        {{"-x", "-h"}, -1, "-x - invalid command line option\n"},
        {{"/h"}, 0, kUsage},
        {{"/x1"}, -1, "/x1 - invalid command line option\n"},
        {{"/home/me/level1", "/h"}, 0, kUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // TearDown then SetUp gives each case a fresh machine and an empty dat/ folder, so one
        // case's state cannot leak into the next.
        TearDown();
        SetUp();
        // The program name comes first, as in a real argv; the pointers refer to the strings in
        // c.args, which outlive the call.
        std::vector<const char*> argv{"quoboard"};
        for (const auto& a : c.args) argv.push_back(a.c_str());
        std::ostringstream out;
        // runQuoboard is called directly rather than through run() so the case can pass its own
        // argument list and catch the output in a local stream.
        EXPECT_EQ(boardedit::runQuoboard(static_cast<int>(argv.size()), argv.data(), out), c.status);
        EXPECT_EQ(out.str(), c.output);
        // No mouse reset, no graphics, no file.
        EXPECT_TRUE(machine.modes().empty());
        EXPECT_TRUE(machine.frames().empty());
        // cursorLevel still being -1 is how the test sees that no mouse reset happened, in
        // contrast to the 0 the title test expects after a normal start.
        EXPECT_EQ(pc::machine().mouse.cursorLevel, -1);
        EXPECT_TRUE(datListing().empty());
    }
}

TEST_F(Startup, AMissingSpriteSheetEndsTheRunInTextMode) {
    // The mouse line still comes before the sprite error, so detection runs before the sheet is
    // loaded, and no video mode was ever set.
    EXPECT_EQ(run({"-s", "nothere.pix"}), -1);
    EXPECT_EQ(output, "Mouse detected. Type=3.\nError Loading Sprite File \"nothere.pix\".\n");
    EXPECT_TRUE(machine.modes().empty());
}

TEST_F(Startup, AMissingSpriteSheetWithoutAMouse) {
    machine.withoutMouse();
    // With the sheet removed and no mouse, the error names the default path exactly as printed,
    // backslash included.
    std::filesystem::remove(workspace / "default.pix");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(output, "Error Loading Sprite File \".\\default.pix\".\n");
}

TEST_F(Startup, TheSpriteSheetOptionTakesTheNextArgumentWhole) {
    // A sheet file literally named "-h" proves that the argument after -s is taken as a file name
    // and never read as the help option.
    std::filesystem::copy_file(workspace / "default.pix", workspace / "-h");
    machine.key('q').key('n');
    EXPECT_EQ(run({"-s", "-h"}), 0);
    EXPECT_EQ(output, "Mouse detected. Type=3.\nLoaded Sprite File.\n");
}

TEST_F(Startup, WithoutAMouseNothingIsSaidAndTheDriverIsNeverAsked) {
    machine.withoutMouse();
    machine.key('q').key('n');
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(output, "Loaded Sprite File.\n");
    // Every recorded frame, not only the title, must have the pointer hidden when no mouse was
    // found.
    for (const auto& f : machine.frames()) EXPECT_FALSE(f.pointerVisible);
}

TEST_F(Startup, AMouseTheUserTurnedOffCountsAsNone) {
    // A mouse switched off counts as no mouse at all: the detection line is missing from the
    // output.
    pc::setMouseDisabled(true);
    machine.key('q').key('n');
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(output, "Loaded Sprite File.\n");
}

TEST_F(Startup, WithoutADisplayTheRunEndsWithOneLine) {
    machine.withoutDisplay();
    // The display check comes after the sprite sheet has loaded; the run ends with -1 and records
    // no frames.
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(output,
              "Mouse detected. Type=3.\nLoaded Sprite File.\n"
              "Can't start the graphics screen: no display (headless run without one).\n");
    EXPECT_TRUE(machine.frames().empty());
}

TEST_F(Startup, TheTitleIsDrawnWithThePointerHidden) {
    machine.key('q').key('n');
    ASSERT_EQ(run(), 0);
    ASSERT_FALSE(machine.frames().empty());
    const auto& title = machine.frames().front();
    EXPECT_FALSE(title.pointerVisible);
    // The title frame had the pointer hidden, and the level is back to 0 once the main loop
    // starts.
    EXPECT_EQ(pc::machine().mouse.cursorLevel, 0);  // shown again for the loop
}

TEST_F(Startup, TitleScreenPicture) {
    // These picture tests fail instead of skipping, since comparing with a golden picture only
    // means something with the shipped sheet; compareWithGolden returns an empty string on a
    // match.
    if (!haveShippedSheet()) GTEST_FAIL() << "the shipped sprite sheet is missing: " << shippedSheet();
    machine.key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(testsupport::compareWithGolden(machine.frames().front(), "quoboard_title"), "");
}

TEST_F(Startup, HelpBoxPicture) {
    if (!haveShippedSheet()) GTEST_FAIL() << "the shipped sprite sheet is missing: " << shippedSheet();
    // Esc on the title asks for a redraw, so the help box is the third frame, index 2.
    machine.key(kKeyEsc).key('?').wait(100).key('q').key('n');
    ASSERT_EQ(run(), 0);
    // Title, the redraw Esc asked for, then the help box over it.
    ASSERT_GE(machine.frames().size(), 3u);
    EXPECT_EQ(testsupport::compareWithGolden(machine.frames()[2], "quoboard_help"), "");
}

TEST_F(Startup, MessageBoxPicture) {
    if (!haveShippedSheet()) GTEST_FAIL() << "the shipped sprite sheet is missing: " << shippedSheet();
    // The wait lets the "Saved File" box be recorded before Q is pressed.
    machine.key('a').text("level1").key(kKeyEnter).wait(100).key('q').key('n');
    ASSERT_EQ(run(), 0);
    const pc::RecordedFrame* saved = nullptr;
    // The loop keeps the last frame whose box reads "Saved File".
    for (const auto& f : machine.frames())
        if (boxText(f) == "Saved File") saved = &f;
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(barWidth(*saved), 88);
    EXPECT_EQ(testsupport::compareWithGolden(*saved, "quoboard_saved_file"), "");
}

// The dialogues that wait for keys: the name prompt with a name half typed,
// and the question about unsaved work when the editor is left.
TEST_F(Startup, NamePromptAndSaveQuestionPictures) {
    if (!haveShippedSheet()) GTEST_FAIL() << "the shipped sprite sheet is missing: " << shippedSheet();
    // The first prompt is left with Esc after "new1", so a half-typed prompt is recorded without
    // saving anything.
    machine.key('a').text("new1").wait(100).key(kKeyEsc);
    machine.key('a').text("mine").key(kKeyEnter).key(display::kKeyIns).key('q').wait(100).key('n');
    ASSERT_EQ(run(), 0);
    const pc::RecordedFrame* prompt = nullptr;
    const pc::RecordedFrame* question = nullptr;
    for (const auto& f : machine.frames()) {
        if (boxText(f) == "Save Filename: new1") prompt = &f;
        if (boxText(f) == "Save mine?(Y/n/c)") question = &f;
    }
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(testsupport::compareWithGolden(*prompt, "quoboard_name_prompt"), "");
    EXPECT_EQ(testsupport::compareWithGolden(*question, "quoboard_save_question"), "");
    // "mine" was saved before Ins changed the board, so it holds the untouched default board.
    EXPECT_EQ(datFile("mine"), defaultBoardFile());
}

TEST_F(Startup, ANamedBoardIsLoadedFromBelowDat) {
    putDatFile("boards/x", boardLine("5 8 0"));
    machine.key('q').key('y');
    // A backslash in the board name reaches the file boards/x below dat/; yes to the quit question
    // writes it back unchanged.
    ASSERT_EQ(run({"boards\\x"}), 0);
    EXPECT_TRUE(framesShow(machine.frames(), "Loaded File"));
    EXPECT_TRUE(framesShow(machine.frames(), "Save boards\\x?(Y/n/c)"));
    EXPECT_EQ(datFile("boards/x"), boardLine("5 8 0"));
}

TEST_F(Startup, AMissingBoardStartsANewOneWithoutAName) {
    machine.key('s').text("zw").key(kKeyEsc).key('q').key('n');
    // A board that cannot be opened leaves a new board with no name, so S must prompt.
    ASSERT_EQ(run({"nothere"}), 0);
    EXPECT_TRUE(framesShow(machine.frames(), "Error Opening File for Reading"));
    // S on the new board has no name to save to, and asks for one.
    EXPECT_TRUE(framesShow(machine.frames(), "Save Filename: zw"));
    EXPECT_TRUE(datListing().empty());
}

TEST_F(Startup, AnUnreadableBoardStartsANewOne) {
    // "9 9 9" opens but fails to read, and the run goes on with the default board.
    putDatFile("bad", "9 9 9");
    machine.key('a').text("out").key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run({"bad"}), 0);
    EXPECT_TRUE(framesShow(machine.frames(), "Error Reading File"));
    EXPECT_EQ(datFile("out"), defaultBoardFile());
}

TEST_F(Startup, ASecondRunStartsFresh) {
    // Zoom and brush are the run's own: a second run starts as the first.
    machine.key('z').key(display::kKeyIns).key('q').key('n');
    ASSERT_EQ(run(), 0);
    // The first run's title picture is copied before the second run replaces what the machine
    // holds; equal titles show zoom and brush do not carry over between runs.
    const auto firstTitle = machine.frames().front().video;
    pc::HeadlessBackend second;
    second.key('q').key('n');
    pc::useBackend(&second);
    std::ostringstream out;
    const char* argv[] = {"quoboard"};
    ASSERT_EQ(boardedit::runQuoboard(1, argv, out), 0);
    EXPECT_EQ(second.frames().front().video, firstTitle);
    // The fixture's own machine is put back as the backend before TearDown runs.
    pc::useBackend(&machine);
}

}  // namespace
}  // namespace editortest
