// The board editor and files that something else writes while it runs:
// another program saving the open board (a save over it asks first), and
// the sprite editor saving the sheet the board is drawn with (the board is
// drawn with the new sprites, the editing going on as it was). The wheel
// scrolls as PgUp and PgDn do.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "display/input.h"
#include "display/spritesheet.h"
#include "tests/boardedit_editor/editor_fixture.h"

namespace editortest {
namespace {

using display::kKeyCtrlZ;
using display::kKeyEnter;
using display::kKeyEsc;
using display::kKeyIns;
using display::kKeyPgDn;
using display::kKeyPgUp;
using display::kKeyRight;

const std::string kHeading = "File Changed Elsewhere";
const std::string kOldContent = boardLine("3 0 2");
const std::string kTheirContent = boardLine("5 0 0") + "\r\n" + boardLine("7 8 0");

class ChangedElsewhere : public EditorRun {
protected:
    // Another program saves dat/<name> the way careful programs do: a new
    // file renamed over the old one.
    void anotherProgramSaves(const std::string& name, const std::string& bytes) {
        writeBytes(workspace / "dat" / (name + ".tmp"), bytes);
        fs::rename(workspace / "dat" / (name + ".tmp"), workspace / "dat" / name);
    }

    // The picture after these inputs, on a board long enough to scroll.
    pc::VideoMemory pictureAfter(const std::function<void(pc::HeadlessBackend&)>& input) {
        std::string board;
        for (int row = 0; row < 40; ++row) board += (row ? "\r\n" : "") + boardLine(row % 3 ? "1 0 0" : "2 8 1");
        putDatFile("long", board);
        input(machine);
        pc::VideoMemory picture{};
        // Esc draws the screen again.
        machine.key(display::kKeyEsc).then([&] { picture = machine.lastFrame().video; }).key('q').key('n');
        EXPECT_EQ(run({"long"}), 0);
        return picture;
    }
};

// The line below the heading, on the question's second text line.
std::vector<std::string> secondLines(const std::vector<pc::RecordedFrame>& frames) {
    std::vector<std::string> lines;
    for (const auto& f : frames)
        if (boxText(f) == kHeading) lines.push_back(boxText(f, 20, 28));
    return lines;
}

TEST_F(ChangedElsewhere, ASaveOverTheOtherProgramsFileAsksAndTheAnswerDecides) {
    // What S writes for the edit when nothing else wrote the file.
    putDatFile("level1", kOldContent);
    machine.key(kKeyIns).key('s').key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
    const std::string ours = datFile("level1");
    ASSERT_NE(ours, kOldContent);

    struct Case {
        std::vector<int> answers;
        bool written;
    };
    for (const Case& c : {Case{{'n'}, false}, Case{{'N'}, false}, Case{{kKeyEsc}, false},
                          Case{{kKeyEnter, 'x', 'n'}, false}, Case{{'y'}, true}, Case{{'Y'}, true}}) {
        SCOPED_TRACE(c.answers.front());
        TearDown();
        SetUp();
        putDatFile("level1", kOldContent);
        machine.key(kKeyIns).then([this] { anotherProgramSaves("level1", kTheirContent); });
        machine.key('s');
        for (const int k : c.answers) machine.key(k);
        // Quit asks to save what is not saved; "n" gives it up.
        machine.key('q').key('n');
        ASSERT_EQ(run({"level1"}), 0);

        EXPECT_EQ(datFile("level1"), c.written ? ours : kTheirContent);
        const std::vector<std::string> asked = secondLines(machine.frames());
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), "Save level1?(y/n)");
        EXPECT_EQ(framesShow(machine.frames(), "Saved File"), c.written);
        EXPECT_EQ(datListing(), std::vector<std::string>{"level1"});
    }
}

TEST_F(ChangedElsewhere, TheQuestionsBoxIsTheOverwriteQuestionsShape) {
    struct Case {
        std::string name;
        int width;  // pixels: the longer of the heading and one cell, and the question
    };
    for (const Case& c : {Case{"level1", 8 * 23}, Case{"a-rather-long-name-x", 8 * (5 + 20 + 6)}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        putDatFile(c.name, kOldContent);
        machine.key(kKeyIns).then([this, c] { anotherProgramSaves(c.name, kTheirContent); });
        machine.key('s').key('n').key('q').key('n');
        ASSERT_EQ(run({c.name}), 0);
        const auto asked = std::find_if(machine.frames().begin(), machine.frames().end(),
                                        [](const auto& f) { return boxText(f) == kHeading; });
        ASSERT_NE(asked, machine.frames().end());
        EXPECT_EQ(barWidth(*asked, 20, 20, 16), c.width);
        EXPECT_EQ(boxText(*asked, 20, 28), "Save " + c.name + "?(y/n)");
    }
}

TEST_F(ChangedElsewhere, NothingIsAskedUnlessTheOpenBoardsFileChanged) {
    struct Case {
        const char* what;
        std::function<void()> elsewhere;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"another board saved", [this] { anotherProgramSaves("level2", kTheirContent); }},
        {"the board removed", [this] { fs::remove(workspace / "dat" / "level1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        putDatFile("level1", kOldContent);
        machine.key(kKeyIns).then(c.elsewhere).key('s').key('q').key('n');
        ASSERT_EQ(run({"level1"}), 0);
        // The save's screens are what they always were.
        EXPECT_EQ(boxTexts(machine.frames()),
                  (std::vector<std::string>{"Loaded File", "Saved File", "Save level1?(Y/n/c)"}));
        EXPECT_NE(datFile("level1"), kOldContent);
    }
}

TEST_F(ChangedElsewhere, AWriteInPlaceThatKeepsTheSizeIsSeenByItsTime) {
    putDatFile("level1", kOldContent);
    machine.key(kKeyIns).then([this] {
        writeBytes(workspace / "dat" / "level1", boardLine("4 0 2"));  // same size, same file
        const struct timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (workspace / "dat" / "level1").c_str(), times, 0), 0);
    });
    machine.key('s').key('n').key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
    EXPECT_TRUE(framesShow(machine.frames(), kHeading));
    EXPECT_EQ(datFile("level1"), boardLine("4 0 2"));
}

TEST_F(ChangedElsewhere, OnceWrittenTheFileIsTheEditorsAgainAndADeclinedSaveAsksAgain) {
    putDatFile("level1", kOldContent);
    machine.key(kKeyIns).then([this] { anotherProgramSaves("level1", kTheirContent); });
    machine.key('s').key('n');       // declined: still theirs
    machine.key('s').key('y');       // asked again, and written
    machine.key(kKeyIns).key('s');   // the editor's own file now: no question
    machine.key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
    EXPECT_EQ(timesShown(machine.frames(), kHeading), 2);
    EXPECT_EQ(timesShown(machine.frames(), "Saved File"), 2);
    EXPECT_NE(datFile("level1"), kTheirContent);
}

TEST_F(ChangedElsewhere, DecliningTheSaveThatQuitOfferedKeepsTheEditorRunning) {
    putDatFile("level1", kOldContent);
    machine.key(kKeyIns).then([this] { anotherProgramSaves("level1", kTheirContent); });
    // Q offers to save; "y" meets the changed file; "n" saves nothing, so
    // the quit does not go through and the work is still there.
    machine.key('q').key('y').key('n');
    machine.key('a').text("mine").key(kKeyEnter).key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
    EXPECT_EQ(datFile("level1"), kTheirContent);
    EXPECT_NE(datFile("mine"), kOldContent);
    EXPECT_NE(datFile("mine"), kTheirContent);
    EXPECT_EQ(timesShown(machine.frames(), "Save level1?(Y/n/c)"), 1);
    EXPECT_EQ(timesShown(machine.frames(), "Save mine?(Y/n/c)"), 1);
}

TEST_F(ChangedElsewhere, SaveAsOntoTheChangedFileAsksOnlyWhetherToReplaceIt) {
    putDatFile("level1", kOldContent);
    machine.key(kKeyIns).then([this] { anotherProgramSaves("level1", kTheirContent); });
    machine.key('a').text("level1").key(kKeyEnter).key('y').key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
    EXPECT_TRUE(framesShow(machine.frames(), "File Exists"));
    EXPECT_FALSE(framesShow(machine.frames(), kHeading));
    EXPECT_NE(datFile("level1"), kTheirContent);
}

// ---- The sheet the board is drawn with ------------------------------------

constexpr uint8_t kNewSpriteColour = 201;  // no picture of the editor holds it

int pixelsOf(const pc::RecordedFrame& frame, uint8_t colour) {
    return static_cast<int>(std::count(frame.video.begin(), frame.video.end(), colour));
}

TEST_F(ChangedElsewhere, ASheetSavedElsewhereIsDrawnAndTheEditingGoesOn) {
    // The same edits twice, once with the sheet saved in the middle: the
    // second run shows the new sprites and ends with the same board.
    std::string boards[2];
    for (const bool sheetSaved : {false, true}) {
        SCOPED_TRACE(sheetSaved);
        TearDown();
        SetUp();
        putDatFile("level1", defaultBoardFile());
        size_t framesBefore = 0;
        machine.key(kKeyRight).key(kKeyIns).key(kKeyRight).key(kKeyIns);
        machine.then([&] {
            framesBefore = machine.frames().size();
            if (!sheetSaved) return;
            writeBytes(workspace / "default.pix.new", std::string(display::kSheetBytes, char(kNewSpriteColour)));
            fs::rename(workspace / "default.pix.new", workspace / "default.pix");
        });
        machine.wait(600).then([&] {
            // Drawn again of its own accord only for the new sheet.
            EXPECT_EQ(machine.frames().size() > framesBefore, sheetSaved);
            EXPECT_EQ(pixelsOf(machine.lastFrame(), kNewSpriteColour) > 1000, sheetSaved);
        });
        // Undo takes back the last edit; the cursor is where it was.
        machine.key(kKeyCtrlZ).key(kKeyRight).key(kKeyIns);
        machine.key('a').text("after").key(kKeyEnter).key('q').key('n');
        ASSERT_EQ(run({"level1"}), 0);
        EXPECT_EQ(pixelsOf(machine.frames().front(), kNewSpriteColour), 0);
        boards[sheetSaved] = datFile("after");
    }
    EXPECT_EQ(boards[0], boards[1]);
    EXPECT_NE(boards[0], defaultBoardFile());
}

TEST_F(ChangedElsewhere, ASheetThatIsGoneLeavesTheSpritesAsTheyAre) {
    putDatFile("level1", defaultBoardFile());
    pc::VideoMemory before{}, after{};
    machine.key(kKeyIns).then([this, &before] {
        before = machine.lastFrame().video;
        fs::remove(workspace / "default.pix");
    });
    // Esc draws the screen again.
    machine.wait(600).key(kKeyEsc).then([this, &after] { after = machine.lastFrame().video; });
    machine.key('q').key('n');
    ASSERT_EQ(run({"level1"}), 0);
    EXPECT_EQ(after, before);
}

// ---- The wheel ---------------------------------------------------------------

TEST_F(ChangedElsewhere, EachNotchOfTheWheelScrollsAsPgUpOrPgDn) {
    struct Case {
        int notches;
        std::vector<int> keys;
    };
    for (const Case& c : {Case{-1, {kKeyPgUp}}, Case{-3, {kKeyPgUp, kKeyPgUp, kKeyPgUp}}, Case{2, {}}}) {
        SCOPED_TRACE(c.notches);
        TearDown();
        SetUp();
        // From a view scrolled up by whole rows, so that down can scroll too
        // (the editor scrolls down only once the bottom row has one below).
        const pc::VideoMemory byKeys = pictureAfter([&](pc::HeadlessBackend& m) {
            for (int i = 0; i < 20; ++i) m.key(kKeyPgUp);
            for (const int k : c.keys) m.key(k);
            if (c.notches > 0) m.key(kKeyPgDn).key(kKeyPgDn);
        });
        TearDown();
        SetUp();
        const pc::VideoMemory byWheel = pictureAfter([&](pc::HeadlessBackend& m) {
            for (int i = 0; i < 20; ++i) m.key(kKeyPgUp);
            m.wheel(c.notches);
        });
        TearDown();
        SetUp();
        const pc::VideoMemory unscrolled = pictureAfter([&](pc::HeadlessBackend& m) {
            for (int i = 0; i < 20; ++i) m.key(kKeyPgUp);
        });
        EXPECT_EQ(byWheel, byKeys);
        EXPECT_NE(byWheel, unscrolled);
    }
}

TEST_F(ChangedElsewhere, TheWheelDoesNothingWithoutAMouseOrWhileAQuestionWaits) {
    const pc::VideoMemory still = pictureAfter([](pc::HeadlessBackend&) {});
    TearDown();
    SetUp();
    machine.withoutMouse();
    EXPECT_EQ(pictureAfter([](pc::HeadlessBackend& m) { m.wheel(-2); }), still);
    TearDown();
    SetUp();
    // N asks nothing on an unchanged board; L's prompt is cancelled.
    EXPECT_EQ(pictureAfter([](pc::HeadlessBackend& m) { m.key('l').wheel(-2).key(kKeyEsc); }), still);
}

}  // namespace
}  // namespace editortest
