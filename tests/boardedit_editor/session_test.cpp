// Whole editing sessions: the real main routine on the headless machine,
// judged by the files it leaves, the boxes it shows and its exit status.
#include <gtest/gtest.h>

#include <string>

#include "display/input.h"
#include "tests/boardedit_editor/editor_fixture.h"
#include "tests/support/file_faults.h"

namespace editortest {
namespace {

using display::kKeyBackspace;
using display::kKeyDel;
using display::kKeyEnter;
using display::kKeyEsc;
using display::kKeyIns;
using display::kKeyRight;

class Session : public EditorRun {};

const std::string kOldContent = boardLine("3 0 2");  // a one-row board

TEST_F(Session, SaveAsWritesTheDefaultBoard) {
    machine.key('a').text("level1").key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run(), 0);

    const std::string bytes = datFile("level1");
    EXPECT_EQ(bytes.size(), 733u);
    EXPECT_EQ(bytes, defaultBoardFile());
    EXPECT_TRUE(framesShow(machine.frames(), "Save Filename: level1"));
    EXPECT_TRUE(framesShow(machine.frames(), "Saved File"));
    EXPECT_EQ(output, "Mouse detected. Type=3.\nLoaded Sprite File.\n");
    EXPECT_EQ(machine.modes(), (std::vector<uint8_t>{0x13, 0x03}));
}

TEST_F(Session, SaveAsOntoAnExistingFile) {
    struct Case {
        int answer;
        bool replaced;
    };
    for (const Case c : {Case{'n', false}, Case{'N', false}, Case{kKeyEsc, false}, Case{'y', true},
                         Case{kKeyEnter, true}}) {
        SCOPED_TRACE(c.answer);
        TearDown();
        SetUp();
        putDatFile("level1", kOldContent);
        machine.key('a').text("level1").key(kKeyEnter).key(c.answer).key('q').key('n');
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(datFile("level1"), c.replaced ? defaultBoardFile() : kOldContent);
        EXPECT_TRUE(framesShow(machine.frames(), "File Exists"));
        EXPECT_EQ(framesShow(machine.frames(), "Saved File"), c.replaced);
        EXPECT_EQ(datListing(), std::vector<std::string>{"level1"});
    }
}

TEST_F(Session, APlainSaveAfterADeclinedOverwriteLeavesTheRefusedFileAlone) {
    // level2 is open; save as level1, refused: the document stays level2,
    // so S writes level2 and level1 keeps what it held.
    putDatFile("level1", kOldContent);
    putDatFile("level2", kOldContent);
    machine.key(kKeyIns).key('a').text("level1").key(kKeyEnter).key('n').key('s').key('q').key('n');
    ASSERT_EQ(run({"level2"}), 0);
    EXPECT_EQ(datFile("level1"), kOldContent);
    EXPECT_NE(datFile("level2"), kOldContent);
    EXPECT_TRUE(framesShow(machine.frames(), "Saved File"));
}

TEST_F(Session, APlainSaveOfANewBoardAfterADeclinedOverwriteHasNoNameAndAsksAgain) {
    putDatFile("level1", kOldContent);
    // S asks for the name it does not have; Enter on level1 asks again
    // before replacing the file, and "n" still saves nothing.
    machine.key('a').text("level1").key(kKeyEnter).key('n');
    machine.key('s').text("level1").key(kKeyEnter).key('n').key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(datFile("level1"), kOldContent);
    EXPECT_EQ(timesShown(machine.frames(), "File Exists"), 2);
    EXPECT_FALSE(framesShow(machine.frames(), "Error Opening File for Writing"));
}

TEST_F(Session, OverwriteQuestionShowsTheName) {
    putDatFile("level1", kOldContent);
    machine.key('a').text("level1").key(kKeyEnter).key('n').key('q').key('n');
    ASSERT_EQ(run(), 0);
    bool seen = false;
    for (const auto& f : machine.frames())
        if (boxText(f) == "File Exists") {
            seen = true;
            EXPECT_EQ(boxText(f, 20, 28), "Save level1?(y/n)");
            EXPECT_EQ(barWidth(f, 20, 20, 16), 8 * (6 + 11));
        }
    EXPECT_TRUE(seen);
}

TEST_F(Session, EscInThePromptLeavesTheDocumentWithoutAName) {
    // So the S that follows asks for a name anew (and is left with Esc).
    machine.key('a').text("xy").key(kKeyEsc).key('s').text("zw").key(kKeyEsc).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(datListing().empty());
    EXPECT_TRUE(framesShow(machine.frames(), "Save Filename: xy"));
    EXPECT_TRUE(framesShow(machine.frames(), "Save Filename: zw"));
    EXPECT_FALSE(framesShow(machine.frames(), "Error Opening File for Writing"));
    EXPECT_FALSE(framesShow(machine.frames(), "Saved File"));
}

TEST_F(Session, PromptEditing) {
    // Backspace on nothing does nothing; 1 2 Backspace 3 gives 13; an
    // extended key adds its scan code as a character (Right: "M").
    machine.key('a').key(kKeyBackspace).text("12").key(kKeyBackspace).key('3').key(kKeyRight);
    machine.key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(datListing(), std::vector<std::string>{"13M"});
    EXPECT_TRUE(framesShow(machine.frames(), "Save Filename: 1"));
    EXPECT_TRUE(framesShow(machine.frames(), "Save Filename: 12"));
    EXPECT_TRUE(framesShow(machine.frames(), "Save Filename: 13M"));
}

TEST_F(Session, LoadErrorsShowTheirBoxAndRestoreTheName) {
    struct Case {
        const char* typed;
        const char* message;
    };
    const std::string named = boardLine("2 0 0");
    for (const Case c : {Case{"missing", "Error Opening File for Reading"},
                         Case{"broken", "Error Reading File"},
                         Case{"", "Error Opening File for Reading"}}) {
        SCOPED_TRACE(c.typed);
        TearDown();
        SetUp();
        putDatFile("level1", named);
        putDatFile("broken", "1 8 0  x");
        // After the failed load, Ins changes the board and S saves it under
        // the restored name.
        machine.key('l').text(c.typed).key(kKeyEnter).key(kKeyIns).key('s').key('q').key('n');
        ASSERT_EQ(run({"level1"}), 0);
        EXPECT_TRUE(framesShow(machine.frames(), c.message));
        EXPECT_NE(datFile("level1"), named);
        EXPECT_EQ(datFile("level1").size(), named.size());
        EXPECT_EQ(datFile("broken"), "1 8 0  x");
        EXPECT_FALSE(datFileExists("missing"));
    }
}

TEST_F(Session, LoadReplacesTheBoard) {
    putDatFile("one", boardLine("4 8 3"));
    machine.key('l').text("one").key(kKeyEnter).key('a').text("copy").key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(framesShow(machine.frames(), "Loaded File"));
    EXPECT_EQ(datFile("copy"), boardLine("4 8 3"));
}

TEST_F(Session, LoadOnAModifiedBoardAnsweredCancel) {
    putDatFile("one", boardLine("4 8 3"));
    // Keys come 20 ms apart: Ins at 20, L at 40, c at 60, A at 260.
    machine.key(kKeyIns).key('l').key('c').wait(180).key('a').text("out").key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(framesShow(machine.frames(), "Save ?(Y/n/c)"));
    EXPECT_FALSE(framesShow(machine.frames(), "Load Filename:"));
    // The question takes itself away; nothing else is drawn until A.
    EXPECT_EQ(framesBetween(machine.frames(), 60, 259), 1);
    // The board is still the edited default board (Ins painted the cursor
    // cell with brush entry 1).
    EXPECT_EQ(datFile("out").substr(0, 7), "1 0 0  ");
    EXPECT_EQ(datFile("out").size(), 733u);
}

TEST_F(Session, QuitAnswers) {
    struct Case {
        std::vector<int> keys;
        int questions;  // how many times the save question was shown
        bool saved;
    };
    const std::vector<Case> cases = {
        {{'q', 'n'}, 1, false},
        {{'q', 'N'}, 1, false},
        {{'q', 'c', 'q', 'n'}, 2, false},
        {{'q', 'C', 'q', 'n'}, 2, false},
        {{'q', kKeyEsc, 'q', 'n'}, 2, false},
        // Yes on a named board saves it and ends.
        {{'q', 'y'}, 1, true},
        {{'q', kKeyEnter}, 1, true},
        // Other keys are ignored by the question.
        {{'q', 'x', 'z', 'n'}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        TearDown();
        SetUp();
        putDatFile("level1", kOldContent);
        machine.key(kKeyIns);
        for (int k : c.keys) machine.key(k);
        ASSERT_EQ(run({"level1"}), 0);
        EXPECT_EQ(timesShown(machine.frames(), "Save level1?(Y/n/c)"), c.questions);
        EXPECT_EQ(datFile("level1") != kOldContent, c.saved);
        EXPECT_EQ(machine.modes(), (std::vector<uint8_t>{0x13, 0x03}));
        EXPECT_TRUE(machine.scriptDone());
    }
}

TEST_F(Session, QuitWithYesOnABoardWithoutANameAsksForOneAndEscStays) {
    // Esc in the prompt is a cancelled quit.
    machine.key('q').key('y').text("ab").key(kKeyEsc).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(framesShow(machine.frames(), "Save ?(Y/n/c)"));
    EXPECT_TRUE(framesShow(machine.frames(), "Save Filename: ab"));
    EXPECT_FALSE(framesShow(machine.frames(), "Error Opening File for Writing"));
    EXPECT_TRUE(datListing().empty());
    EXPECT_TRUE(machine.scriptDone());
}

TEST_F(Session, QuitWithYesOnABoardWithoutANameSavesUnderTheNameTypedAndEnds) {
    machine.key(kKeyIns).key('q').key('y').text("mine").key(kKeyEnter);
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(framesShow(machine.frames(), "Save Filename: mine"));
    EXPECT_EQ(datListing(), std::vector<std::string>{"mine"});
    EXPECT_EQ(datFile("mine").substr(0, 6), "1 0 0 ") << "the board as edited";
    EXPECT_TRUE(machine.scriptDone());
}

TEST_F(Session, CancelledQuitRedrawsInTheSamePass) {
    // Q at 20, c at 40: the question's own plain picture, then the main
    // loop's redraw, both at once.
    machine.key('q').key('c').wait(100).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(framesBetween(machine.frames(), 40, 139), 2);
}

TEST_F(Session, QuitNoEndsWithoutARedraw) {
    machine.key('q').key('n');
    ASSERT_EQ(run(), 0);
    // Title, question, the question's plain picture; no redraw after it.
    EXPECT_EQ(machine.frames().size(), 3u);
}

// Whether the board counts as changed: N asks the save question only then.
bool askedBeforeNew(const std::vector<pc::RecordedFrame>& frames, const std::string& name = "") {
    return framesShow(frames, "Save " + name + "?(Y/n/c)");
}

TEST_F(Session, SpaceTwice) {
    // Space at 20 paints and asks for a picture; Space at 40 asks nothing.
    machine.key(' ').key(' ').wait(100).key('n').key('c').key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(framesBetween(machine.frames(), 20, 39), 1);
    EXPECT_EQ(framesBetween(machine.frames(), 40, 159), 0);
    EXPECT_TRUE(askedBeforeNew(machine.frames()));
}

TEST_F(Session, InsElevenTimesComesBackToTheEmptyBrush) {
    for (int k = 0; k < 11; ++k) machine.key(kKeyIns);
    machine.key('n').key('c').key('a').text("b").key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(askedBeforeNew(machine.frames()));
    // The last step selected entry 0 again, which empties the cursor cell.
    EXPECT_EQ(datFile("b"), "0 0 0" + defaultBoardFile().substr(5));
}

TEST_F(Session, InsThenDelGivesThePaintedPadBack) {
    machine.key(kKeyDel).key('a').text("b").key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run(), 0);
    // Del from entry 0 selects entry 10, a painted pad of value 1.
    EXPECT_EQ(datFile("b"), defaultBoardFile());
}

TEST_F(Session, PowerupOnAnEmptyCellStillMarksTheBoardChanged) {
    const std::string board = boardLine("0 0 0");
    putDatFile("empty", board);
    machine.key('p').key('n').key('c').key('a').text("out").key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run({"empty"}), 0);
    EXPECT_TRUE(askedBeforeNew(machine.frames(), "empty"));
    EXPECT_EQ(datFile("out"), board);
}

TEST_F(Session, PowerupCyclesOnAPad) {
    machine.key('p').key('p').key(kKeyRight).key('p').key('a').text("out").key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(datFile("out").substr(0, 12), "1 8 2  1 8 1");
}

TEST_F(Session, NewOnAnUnchangedBoardAsksNothing) {
    putDatFile("one", boardLine("4 8 3"));
    machine.key('n').key('a').text("out").key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run({"one"}), 0);
    EXPECT_FALSE(askedBeforeNew(machine.frames(), "one"));
    EXPECT_EQ(datFile("out"), defaultBoardFile());
}

TEST_F(Session, NewOnAChangedBoardAnsweredYesSavesFirst) {
    putDatFile("one", boardLine("4 8 3"));
    machine.key(kKeyIns).key('n').key('y').key('q').key('n');
    ASSERT_EQ(run({"one"}), 0);
    EXPECT_EQ(datFile("one"), boardLine("1 0 3").substr(0, 5) + boardLine("4 8 3").substr(5));
}

TEST_F(Session, HelpStaysUntilARedraw) {
    // ? at 20, Esc at 140.
    machine.key('?').wait(100).key(kKeyEsc).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(framesBetween(machine.frames(), 20, 139), 1);
    EXPECT_EQ(framesBetween(machine.frames(), 140, 159), 1);
}

TEST_F(Session, KeysWithoutACommandDrawNothing) {
    // F9, Home, End, w: read and dropped.
    machine.key(display::kKeyF9).key(256 + 0x47).key(256 + 0x4F).key('w').wait(100).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(framesBetween(machine.frames(), 1, 179), 0);
}

// ---- The window's close button --------------------------------------------

TEST_F(Session, ClosingTheWindowAsksLikeQuit) {
    putDatFile("level1", kOldContent);
    machine.key(kKeyIns).close().key('y');
    ASSERT_EQ(run({"level1"}), 0);
    EXPECT_TRUE(framesShow(machine.frames(), "Save level1?(Y/n/c)"));
    EXPECT_NE(datFile("level1"), kOldContent);
    EXPECT_EQ(machine.modes(), (std::vector<uint8_t>{0x13, 0x03}));
}

TEST_F(Session, ClosingTheWindowAnsweredCancelKeepsRunning) {
    machine.close().key('c').key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(machine.scriptDone());
}

TEST_F(Session, ClosingTheWindowDuringAQuestionCancelsIt) {
    putDatFile("level1", kOldContent);
    // The close answers the question; the editor goes on and saves nothing.
    machine.key(kKeyIns).key('q').close().wait(100).key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
    EXPECT_EQ(datFile("level1"), kOldContent);
    EXPECT_TRUE(machine.scriptDone());
}

TEST_F(Session, ClosingTheWindowDuringThePromptCancelsIt) {
    // The document is left without a name: S asks for one.
    machine.key('a').text("ab").close().wait(100).key('s').text("cd").key(kKeyEsc).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(datListing().empty());
    EXPECT_TRUE(framesShow(machine.frames(), "Save Filename: cd"));
}

TEST_F(Session, ClosingTheWindowDuringTheOverwriteQuestionDeclines) {
    putDatFile("level1", kOldContent);
    machine.key('a').text("level1").key(kKeyEnter).close().wait(100).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(datFile("level1"), kOldContent);
}

// ---- Long names ------------------------------------------------------------

TEST_F(Session, ThePromptStopsAtTheFileNamePartsCapacity) {
    const std::string folder(200, 'd');
    std::filesystem::create_directory(workspace / "dat" / folder);
    machine.key('a').text(folder + "/" + std::string(100, 'x')).key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(datFile(folder + "/" + std::string(47, 'x')), defaultBoardFile());
    EXPECT_FALSE(datFileExists(folder + "/" + std::string(48, 'x')));
}

TEST_F(Session, ATooLongBoardNameIsRefusedNotCut) {
    const std::string longName(249, 'x');
    putDatFile(std::string(248, 'x'), kOldContent);
    machine.key('q').key('n');
    ASSERT_EQ(run({longName}), 0);
    EXPECT_TRUE(framesShow(machine.frames(), "Error Opening File for Reading"));
    EXPECT_FALSE(framesShow(machine.frames(), "Loaded File"));
}

// ---- Saves that fail ------------------------------------------------------
// However a save fails, the editor says why, dat/ stays exactly as it was
// (the earlier file byte for byte, no temporary file left behind) and the
// board still counts as unsaved: Q asks again, and a yes whose save fails
// too keeps the editor running.

using testsupport::folderContents;

// I (a new row: the board grows), S, then Q answered y and Q answered n:
// both saves are meant to fail.
void scriptTwoFailedSaves(pc::HeadlessBackend& machine) {
    machine.key('i').key('s').key('q').key('y').key('q').key('n');
}

// Each of `times` failed saves of the board level1 showed the box, and each
// left it unsaved and named level1 again: the Q after it asked.
void expectFailedSaves(const pc::HeadlessBackend& machine, const std::string& box, int times) {
    EXPECT_EQ(timesShown(machine.frames(), box), times);
    EXPECT_FALSE(framesShow(machine.frames(), "Saved File"));
    EXPECT_EQ(timesShown(machine.frames(), "Save level1?(Y/n/c)"), times);
    EXPECT_TRUE(machine.scriptDone());
}

TEST_F(Session, AFailedWriteKeepsTheEarlierFile) {
    putDatFile("level1", kOldContent);
    const auto before = folderContents(workspace / "dat");
    // The board with its new row does not fit: each write fails part of
    // the way.
    scriptTwoFailedSaves(machine);
    {
        testsupport::FileSizeLimit limit(kOldContent.size() + 20);
        ASSERT_EQ(run({"level1"}), 0);
    }
    expectFailedSaves(machine, "Error Writing File", 2);
    EXPECT_EQ(folderContents(workspace / "dat"), before);
}

TEST_F(Session, AQuitWhoseSaveFailsKeepsTheEditorRunning) {
    putDatFile("level1", kOldContent);
    machine.key('i').key('q').key('y').key('q').key('n');
    {
        testsupport::FileSizeLimit limit(kOldContent.size() + 20);
        ASSERT_EQ(run({"level1"}), 0);
    }
    EXPECT_EQ(timesShown(machine.frames(), "Save level1?(Y/n/c)"), 2);
    EXPECT_TRUE(framesShow(machine.frames(), "Error Writing File"));
    EXPECT_EQ(datFile("level1"), kOldContent);
    EXPECT_EQ(datListing(), std::vector<std::string>{"level1"});
}

TEST_F(Session, SavingOntoAFullFileSystemKeepsTheEarlierFile) {
    struct Case {
        const char* what;
        void (*script)(pc::HeadlessBackend&);
        int failures;
    };
    const Case cases[] = {
        {"S, then yes to quit", scriptTwoFailedSaves, 2},
        {"save as a new file",
         [](pc::HeadlessBackend& m) { m.key('i').key('a').text("level2").key(kKeyEnter).key('q').key('n'); },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        testsupport::SmallFileSystem disk(workspace / "dat", 64 * 1024);
        if (!disk.mounted()) GTEST_SKIP() << "no small file system to fill: " << disk.whyNot();
        putDatFile("level1", kOldContent);
        ASSERT_TRUE(disk.fill("filler"));
        const auto before = folderContents(workspace / "dat");
        c.script(machine);
        ASSERT_EQ(run({"level1"}), 0);
        expectFailedSaves(machine, "Error Writing File", c.failures);
        EXPECT_EQ(folderContents(workspace / "dat"), before);
    }
}

TEST_F(Session, SavingOntoAFullDeviceReportsTheFailedWrite) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    putDatFile("level1", kOldContent);
    const auto before = folderContents(workspace / "dat");
    // Up from dat/ to the root, however deep the workspace lies.
    std::string toRoot;
    for (const auto& part : std::filesystem::canonical(workspace / "dat").relative_path()) {
        (void)part;
        toRoot += "../";
    }
    // /dev/full exists, so the save as asks first.
    machine.key(kKeyIns).key('a').text(toRoot + "dev/full").key(kKeyEnter).key('y').key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
    EXPECT_TRUE(framesShow(machine.frames(), "File Exists"));
    expectFailedSaves(machine, "Error Writing File", 1);
    EXPECT_EQ(folderContents(workspace / "dat"), before);
}

TEST_F(Session, SavingOverAFolderFailsToOpen) {
    putDatFile("level1", kOldContent);
    putDatFile("sub/inside", "kept");
    const auto before = folderContents(workspace / "dat");
    // A folder is no file: nothing asks to replace it.
    machine.key(kKeyIns).key('a').text("sub").key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
    EXPECT_FALSE(framesShow(machine.frames(), "File Exists"));
    expectFailedSaves(machine, "Error Opening File for Writing", 1);
    EXPECT_EQ(folderContents(workspace / "dat"), before);
}

TEST_F(Session, SavingIntoAReadOnlyFolderKeepsTheEarlierFile) {
    putDatFile("level1", kOldContent);
    const auto before = folderContents(workspace / "dat");
    testsupport::ReadOnlyFolder folder(workspace / "dat");
    if (!folder.readOnly()) GTEST_SKIP() << "no way to make a folder read-only for this user";
    scriptTwoFailedSaves(machine);
    ASSERT_EQ(run({"level1"}), 0);
    expectFailedSaves(machine, "Error Opening File for Writing", 2);
    EXPECT_EQ(folderContents(workspace / "dat"), before);
}

}  // namespace
}  // namespace editortest

// ---- Presses and releases at the same pixel as the last ----------------------
// The driver counts every press and release; one at the very pixel of the
// last is as new as any other.

namespace editortest {
namespace {

class SamePixel : public EditorRun {
protected:
    // Window row k, column j of the zoomed-in board, on its pad.
    static std::pair<int, int> pad(int k, int j) { return {4 + 32 * j + 10, 32 * k + 32}; }
    void clickPad(int k, int j) {
        const auto [x, y] = pad(k, j);
        machine.click(x, y);
    }
    void moveToPad(int k, int j) {
        const auto [x, y] = pad(k, j);
        machine.move(x, y);
    }
    // Brush entry 4 from the value column.
    void pickBrushFour() { machine.click(285, 4 + 14 * 4 + 2); }
    void saveAndQuit() { machine.key('a').text("b1").key(kKeyEnter).key('q').key('n'); }
    // A cell of the saved board, "v p u"; rows from the top.
    std::string savedCell(int row, int column) const {
        const std::string bytes = datFile("b1");
        size_t at = 0;
        for (int r = 0; r < row; ++r) at = bytes.find("\r\n", at) + 2;
        return bytes.substr(at + 7 * static_cast<size_t>(column), 5);
    }
};

TEST_F(SamePixel, ClickUndoAndAClickOnTheSamePixelPaintsAgain) {
    pickBrushFour();
    clickPad(1, 1);
    machine.key(display::kKeyCtrlZ);
    clickPad(1, 1);
    saveAndQuit();
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(savedCell(1, 1), "4 0 0");
}

TEST_F(SamePixel, TwoPowerupsDraggedToTheSamePixelAreBothDropped) {
    for (int powerup : {1, 3}) {
        machine.move(252, 20 + 10 * (powerup - 1) + 2).press(0);
        moveToPad(3, 3);
        moveToPad(2, 4);
        machine.release(0);
    }
    // Nothing stuck to the pointer: a click on the column's first icon and
    // a drop on another pad moves that one alone.
    machine.move(252, 22).press(0);
    moveToPad(0, 6);
    machine.release(0);
    saveAndQuit();
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(savedCell(2, 4), "1 8 3");
    EXPECT_EQ(savedCell(0, 6), "1 8 1");
}

TEST_F(SamePixel, APaintingDragEndingWhereTheLastEndedEndsDrawMode) {
    pickBrushFour();
    for (int k : {0, 2}) {
        moveToPad(k, 0);
        machine.press(0);
        moveToPad(0, 2);
        machine.release(0);
    }
    // With draw mode off the cursor moves without painting.
    machine.key(kKeyRight);
    saveAndQuit();
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(savedCell(2, 0), "4 0 0");
    EXPECT_EQ(savedCell(0, 2), "4 0 0");
    EXPECT_EQ(savedCell(0, 3), "1 8 0");
}

}  // namespace
}  // namespace editortest
