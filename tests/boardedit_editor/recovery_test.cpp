// Unsaved work is never lost: the recovery copy beside the board, written
// while the board has unsaved changes and gone once they are saved or given
// up; TERM and HUP end the editor with the work in the copy; INT asks the
// save question; a newer copy is told about at start.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "display/input.h"
#include "pc/signals.h"
#include "tests/boardedit_editor/editor_fixture.h"

namespace editortest {
namespace {

using display::kKeyEnter;
using display::kKeyIns;

// Three intervals is the wait the tests use after a change, so that the copy has had time to be
// written.
constexpr uint32_t kInterval = 1000;  // QUOBBLE_RECOVERY_SECONDS=1

// The default board after Ins pressed `times` times: the cursor cell holds
// a pad of that value. A new board's cursor starts on its first line, a
// loaded board's on its last.
std::string editedBoard(bool loaded, int times = 1) {
    // The cursor's cell is taken as the first five characters of the first line for a new board,
    // or of the text after the last newline for a loaded one. For example, editedNewBoard(2) puts
    // "2 0 0" at the very start, the result of pressing Ins twice.
    std::string board = defaultBoardFile();
    return board.replace(loaded ? board.rfind('\n') + 1 : 0, 5, std::to_string(times) + " 0 0");
}
std::string editedNewBoard(int times = 1) { return editedBoard(false, times); }
std::string editedLoadedBoard() { return editedBoard(true); }

// Sets the copy interval to one second through the environment before each run, and removes the
// variable afterwards so that later tests start without it.
class Recovery : public EditorRun {
protected:
    void SetUp() override {
        // The base set-up runs first, and the variable is set after it.
        EditorRun::SetUp();
        setenv("QUOBBLE_RECOVERY_SECONDS", "1", 1);
    }
    void TearDown() override {
        unsetenv("QUOBBLE_RECOVERY_SECONDS");
        EditorRun::TearDown();
    }
    // Notes, at that moment of the run, what dat/<name> holds ("-" for no
    // file).
    void look(const std::string& name, std::string& seen) {
        // Queues the read at this point in the scripted input rather than doing it now. seen is
        // captured by reference, so it must outlive run(); the test's local strings do.
        machine.then([this, name, &seen] { seen = datFileExists(name) ? datFile(name) : "-"; });
    }
};

// The copy of a board with no name is untitled.recover. It is absent right after the change ("-"),
// present after three intervals, and gone after Save As; only the saved file remains.
TEST_F(Recovery, ACopyIsWrittenOnceTheIntervalHasPassedAndGoesWithTheSave) {
    std::string early, late, saved;
    machine.key(kKeyIns);
    look("untitled.recover", early);
    machine.wait(3 * kInterval);
    look("untitled.recover", late);
    machine.key('a').text("level1").key(kKeyEnter);
    look("untitled.recover", saved);
    machine.key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(early, "-");
    EXPECT_EQ(late, editedNewBoard());
    EXPECT_EQ(saved, "-");
    EXPECT_EQ(datFile("level1"), editedNewBoard());
    EXPECT_EQ(datListing(), std::vector<std::string>{"level1"});
}

// The copy's name is the board's name plus ".recover". Quitting without saving deletes the copy
// and leaves the file as it was.
TEST_F(Recovery, QuitAnsweredNoRemovesTheCopy) {
    putDatFile("level1", defaultBoardFile());
    std::string during;
    machine.key(kKeyIns).wait(3 * kInterval);
    look("level1.recover", during);
    machine.key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
    EXPECT_EQ(during, editedLoadedBoard());
    EXPECT_EQ(datListing(), std::vector<std::string>{"level1"});
    EXPECT_EQ(datFile("level1"), defaultBoardFile()) << "the copy never replaces the user's file";
}

// The listing is checked during the run, after five intervals, not after the editor has ended.
TEST_F(Recovery, NothingIsWrittenWithoutChanges) {
    putDatFile("level1", defaultBoardFile());
    // Moving about and scrolling change nothing.
    machine.key(display::kKeyDown).key(display::kKeyPgDn).key('z').move(100, 100).wait(5 * kInterval);
    machine.then([this] { EXPECT_EQ(datListing(), std::vector<std::string>{"level1"}); });
    machine.key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
}

// SIGTERM ends the run with status 143, that is 128 + 15. The second copy replaces the first and
// holds both Ins presses.
TEST_F(Recovery, LaterChangesGoIntoTheNextCopy) {
    std::string first, second;
    machine.key(kKeyIns).wait(3 * kInterval);
    look("untitled.recover", first);
    machine.key(kKeyIns).wait(3 * kInterval);
    look("untitled.recover", second);
    machine.signal(SIGTERM);
    ASSERT_EQ(run(), 143);
    EXPECT_EQ(first, editedNewBoard());
    EXPECT_EQ(second, editedNewBoard(2));
}

TEST_F(Recovery, TermAndHupWriteTheWorkAndEndWithoutAQuestion) {
    struct Case {
        int signal;
        int status;
    };
    // Each status is 128 plus the signal number: 143 for TERM (15) and 129 for HUP (1). The
    // fixture is reset before each signal so that the two cases do not share files.
    for (const Case c : {Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
        SCOPED_TRACE(c.signal);
        TearDown();
        SetUp();
        putDatFile("level1", defaultBoardFile());
        machine.key(kKeyIns).signal(c.signal);
        EXPECT_EQ(run({"level1"}), c.status);
        EXPECT_EQ(datFile("level1.recover"), editedLoadedBoard());
        EXPECT_EQ(datFile("level1"), defaultBoardFile());
        EXPECT_EQ(errors, "quoboard: unsaved work written to dat/level1.recover\n");
        EXPECT_FALSE(framesShow(machine.frames(), "Save level1?(Y/n/c)"));
        EXPECT_EQ(machine.modes().back(), 0x03) << "the window is closed";
    }
}

// The name typed into the open Save As prompt is never used. The copy goes by the loaded board's
// name.
TEST_F(Recovery, TermInTheSaveAsPromptKeepsTheCopyUnderTheBoardsName) {
    putDatFile("level1", defaultBoardFile());
    machine.key(kKeyIns).key('a').text("other").signal(SIGTERM);
    EXPECT_EQ(run({"level1"}), 143);
    EXPECT_EQ(datFile("level1.recover"), editedLoadedBoard());
    EXPECT_FALSE(datFileExists("other"));
    EXPECT_FALSE(datFileExists("untitled.recover"));
}

// With no changes there is no copy and nothing is written to the error stream.
TEST_F(Recovery, TermWithoutChangesWritesNothing) {
    machine.key(display::kKeyDown).signal(SIGTERM);
    EXPECT_EQ(run(), 143);
    EXPECT_TRUE(datListing().empty());
    EXPECT_EQ(errors, "");
}

// The first question is answered c, and the editor keeps running. The second is answered n, and
// the editor ends without saving. The board has no name, so the prompt reads "Save ?".
TEST_F(Recovery, IntAsksTheSaveQuestionAsTheCloseButtonDoes) {
    machine.key(kKeyIns).signal(SIGINT).wait(100).key('c').signal(SIGINT).wait(100).key('n');
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(timesShown(machine.frames(), "Save ?(Y/n/c)"), 2);
    EXPECT_TRUE(datListing().empty());
}

// Moves the file's modification time back one hour, so that the other file of the pair counts as
// newer.
void makeOlder(const fs::path& path) {
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
}

// The notice is printed after the start-up lines and before graphics start, and the output must
// match exactly.
TEST_F(Recovery, ANewerCopyIsToldAboutBeforeGraphicsStart) {
    putDatFile("level1", defaultBoardFile());
    putDatFile("level1.recover", editedLoadedBoard());
    makeOlder(workspace / "dat" / "level1");
    machine.key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
    EXPECT_EQ(output,
              "Mouse detected. Type=3.\nLoaded Sprite File.\n"
              "Recovery copy dat/level1.recover holds unsaved work newer than dat/level1; open it with: "
              "quoboard level1.recover\n");
    EXPECT_EQ(datFile("level1.recover"), editedLoadedBoard()) << "telling changes nothing";
}

// A copy loads like any board when its name is given on the command line, and the window title
// shows that name.
TEST_F(Recovery, TheCopyOpensByTheNameTheLineGives) {
    putDatFile("level1.recover", editedLoadedBoard());
    machine.key('q').key('n');
    ASSERT_EQ(run({"level1.recover"}), 0);
    EXPECT_TRUE(framesShow(machine.frames(), "Loaded File"));
    EXPECT_EQ(machine.title(), "level1.recover - quoboard");
}

TEST_F(Recovery, AnOlderCopyOrNoneIsNotMentioned) {
    putDatFile("level1", defaultBoardFile());
    putDatFile("level1.recover", editedLoadedBoard());
    makeOlder(workspace / "dat" / "level1.recover");
    // The script holds two quits, one for each of the two runs below.
    machine.key('q').key('n').key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
    EXPECT_EQ(output, "Mouse detected. Type=3.\nLoaded Sprite File.\n");
    // level2 has neither a file nor a copy, so nothing is printed.
    ASSERT_EQ(run({"level2"}), 0);
    EXPECT_EQ(output, "Mouse detected. Type=3.\nLoaded Sprite File.\n");
}

// A copy of a board with no name has no file to compare with. It is always told about, without the
// words "newer than".
TEST_F(Recovery, TheCopyOfABoardWithoutANameIsTold) {
    putDatFile("untitled.recover", editedLoadedBoard());
    machine.key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(output,
              "Mouse detected. Type=3.\nLoaded Sprite File.\n"
              "Recovery copy dat/untitled.recover holds unsaved work; open it with: quoboard untitled.recover\n");
}

}  // namespace
}  // namespace editortest
