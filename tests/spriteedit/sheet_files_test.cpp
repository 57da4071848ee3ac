// Loading, saving and the file commands, judged by the bytes of the files
// quopix writes.
#include "tests/spriteedit/quopix_session.h"
#include "display/shown_box.h"
#include "tests/support/case_name.h"
#include "tests/support/file_faults.h"

namespace quopixtest {
namespace {

using QuopixSheetFiles = QuopixSession;

std::string loadRuleApplied(std::string bytes) {
    for (char& c : bytes)
        if ((static_cast<uint8_t>(c) & 0x1F) == 0) c = 0;
    return bytes;
}

TEST_F(QuopixSheetFiles, LoadingTurnsShadeZeroOfEveryRampIntoTransparent) {
    const std::string sheet = makeSheet([](size_t i) { return i % 256; });
    write("all.pix", sheet);
    machine.key('s').key('q');
    EXPECT_EQ(run({"all.pix"}), 0);
    const std::string saved = read("all.pix");
    ASSERT_EQ(saved.size(), sheet.size());
    for (size_t i = 0; i < 256; ++i)
        EXPECT_EQ(static_cast<uint8_t>(saved[i]), i % 32 == 0 ? 0 : i) << "value " << i;
    EXPECT_EQ(saved, loadRuleApplied(sheet));
}

TEST_F(QuopixSheetFiles, AShortSheetLoadsWhatItHoldsAndKeepsTheRest) {
    // Frames 10..119 keep what the sheet loaded before held; the rule still
    // applies to them.
    write("full.pix", makeSheet([](size_t i) { return i % 3 == 0 ? 64 : 7; }));
    const std::string tenFrames = makeSheet([](size_t i) { return i % 256; }, 3360);
    write("ten.pix", tenFrames);
    machine.key('l').text("ten.pix").key(kKeyEnter).key('s').key('q');
    EXPECT_EQ(run({"full.pix"}), 0);
    EXPECT_FALSE(showsErrorBox(last()));
    const std::string saved = read("ten.pix");
    ASSERT_EQ(saved.size(), static_cast<size_t>(display::kSheetBytes));
    EXPECT_EQ(saved.substr(0, 3360), loadRuleApplied(tenFrames));
    EXPECT_EQ(saved.substr(3360), makeSheet([](size_t i) { return (i + 3360) % 3 == 0 ? 0 : 7; }, 40320 - 3360));
}

TEST_F(QuopixSheetFiles, ALongerFileLoadsItsFirstSheetOnly) {
    std::string sheet = makeSheet([](size_t i) { return i % 5 + 1; });
    write("long.pix", sheet + "extra");
    machine.key('a').text("out.pix").key(kKeyEnter).key('q');
    EXPECT_EQ(run({"long.pix"}), 0);
    EXPECT_EQ(read("out.pix"), sheet);
}

TEST_F(QuopixSheetFiles, PaintedShadeZeroIsSavedAsItIsAndGoesOnTheNextLoad) {
    write("a.pix", std::string(display::kSheetBytes, '\0'));
    machine.click(paletteX(64), paletteY(64)).click(zoomX(2), zoomY(1)).key('s');
    machine.key('l').text("a.pix").key(kKeyEnter).key('a').text("b.pix").key(kKeyEnter).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(byteAt(read("a.pix"), 0, 2, 1), 64);
    EXPECT_EQ(byteAt(read("b.pix"), 0, 2, 1), 0);
}

TEST_F(QuopixSheetFiles, SaveOnANewSheetAsksForANameAndTheNextSaveUsesIt) {
    machine.click(zoomX(0), zoomY(0)).key('s').text("new.pix").key(kKeyEnter);
    machine.wait(100).click(zoomX(1), zoomY(0)).wait(100).key('s').wait(100).key('q');
    EXPECT_EQ(run(), 0);
    const std::string saved = read("new.pix");
    EXPECT_EQ(byteAt(saved, 0, 0, 0), 31);
    EXPECT_EQ(byteAt(saved, 0, 1, 0), 31) << "the second S saved again";
    // Quit did not ask: both saves cleared the changes.
    EXPECT_FALSE(showsQuestion(last(), "new.pix"));

    // S does not redraw: after the typed name the prompt stays on screen,
    // and the second S presents nothing at all. Start, paint, eight prompts
    // ("" to "new.pix"), paint.
    EXPECT_EQ(presented(), 11u);
    size_t prompts = 0;
    for (const auto& f : machine.frames()) prompts += showsPrompt(f, "new.pix");
    EXPECT_EQ(prompts, 1u);
    const auto& afterSecondPaint = last();
    EXPECT_EQ(pixelOf(afterSecondPaint, zoomX(1), zoomY(0)), 31);
    EXPECT_TRUE(showsNoBox(afterSecondPaint));
}

TEST_F(QuopixSheetFiles, SaveAsAlwaysAsksAndRemembersTheNewName) {
    write("a.pix", makeSheet([](size_t) { return 3; }));
    machine.key('a').text("b.pix").key(kKeyEnter).click(zoomX(0), zoomY(0)).key('q').key('y');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(read("a.pix"), makeSheet([](size_t) { return 3; }));
    EXPECT_EQ(byteAt(read("b.pix"), 0, 0, 0), 31);
}

TEST_F(QuopixSheetFiles, ThePromptEditsTheNameAndHoldsTwentyFourCharacters) {
    // Backspace on nothing does nothing; extended keys type their scan code
    // (F9 types "C"); characters past the 24th are not taken.
    machine.key('s').key(8).text("ab").key(8).key(kKeyF9).text("defghijklmnopqrstuvwxyz0123").key(kKeyEnter);
    machine.key('q');
    EXPECT_EQ(run(), 0);
    const std::string expected = "aCdefghijklmnopqrstuvwxy";
    EXPECT_EQ(names(), std::vector<std::string>{expected});
    bool seen = false;
    for (const auto& f : machine.frames()) seen = seen || showsPrompt(f, expected);
    EXPECT_TRUE(seen);
}

TEST_F(QuopixSheetFiles, ThePromptShowsTheEditorBelowItsBoxForEveryKey) {
    write("a.pix", makeSheet([](size_t i) { return i % 251; }));
    machine.key('a').text("bc").key(kKeyEnter).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    // Below the box bar each picture of the prompt is the editor's first.
    const auto belowTheBox = [](const pc::RecordedFrame& f) {
        return std::vector<uint8_t>(f.video.begin() + 28 * pc::kScreenWidth, f.video.end());
    };
    int prompts = 0;
    for (const auto& f : machine.frames())
        for (const char* typed : {"", "b", "bc"})
            if (showsPrompt(f, typed)) {
                ++prompts;
                EXPECT_EQ(belowTheBox(f), belowTheBox(frame(0))) << '"' << typed << '"';
            }
    EXPECT_EQ(prompts, 3);
}

TEST_F(QuopixSheetFiles, EscapeInThePromptGivesTheErrorBoxAndTheBoxStays) {
    write("a.pix", makeSheet([](size_t) { return 3; }));
    machine.key('a').text("b.pix").key(kKeyEsc).wait(200).move(150, 150).wait(200).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_TRUE(showsErrorBox(last())) << "a pointer move does not redraw";
    EXPECT_EQ(names(), std::vector<std::string>{"a.pix"});
}

// The save that quit, load or new asked for failed (Enter on no name):
// the command asks for a redraw, and the error box stays until the user
// has seen it.
struct FailedAskedSave {
    std::string name;
    char command;
};

class QuopixHeldErrorBox : public QuopixSession, public ::testing::WithParamInterface<FailedAskedSave> {
protected:
    // The first picture with the error box, and the one after it.
    std::pair<const pc::RecordedFrame*, const pc::RecordedFrame*> errorBoxAndNext() const {
        const auto& frames = machine.frames();
        for (size_t i = 0; i + 1 < frames.size(); ++i)
            if (showsErrorBox(frames[i])) return {&frames[i], &frames[i + 1]};
        return {nullptr, nullptr};
    }
    void failTheAskedSave() {
        machine.click(zoomX(2), zoomY(2)).key(GetParam().command).key('y').key(kKeyEnter);
    }
};

TEST_P(QuopixHeldErrorBox, StaysTwoSecondsWithoutInput) {
    failTheAskedSave();
    machine.wait(3000).key('q').key('n');
    EXPECT_EQ(run(), 0);
    const auto [box, next] = errorBoxAndNext();
    ASSERT_NE(box, nullptr);
    EXPECT_GE(next->at - box->at, display::kShownBoxMs);
    EXPECT_LE(next->at - box->at, display::kShownBoxMs + 20);
    EXPECT_FALSE(showsErrorBox(*next));
}

TEST_P(QuopixHeldErrorBox, GoesAtTheNextKeyWhichActs) {
    failTheAskedSave();
    // Space: the next colour mode, which the mode line then shows.
    machine.wait(500).key(' ').key('q').key('n');
    EXPECT_EQ(run(), 0);
    const auto [box, next] = errorBoxAndNext();
    ASSERT_NE(box, nullptr);
    EXPECT_GE(next->at - box->at, 500u);
    EXPECT_LT(next->at - box->at, 600u);
    EXPECT_FALSE(showsErrorBox(*next));
    // The mode line, "Change Color Mode" in the status colour, is drawn in
    // the pictures that follow.
    const auto modeLineShown = [](const pc::RecordedFrame& f) {
        for (int y = 160; y < 168; ++y)
            for (int x = 20; x < 20 + 8 * 17; ++x)
                if (pixelOf(f, x, y) == 31) return true;
        return false;
    };
    EXPECT_FALSE(modeLineShown(*next));
    EXPECT_TRUE(modeLineShown(*(next + 1))) << "the key acted";
}

INSTANTIATE_TEST_SUITE_P(Commands, QuopixHeldErrorBox,
                         ::testing::Values(FailedAskedSave{"quit", 'q'}, FailedAskedSave{"load", 'l'},
                                           FailedAskedSave{"new", 'n'}),
                         testsupport::NamedCase{});

TEST_F(QuopixSheetFiles, LoadWithChangesAnsweredNoThenEscapeKeepsTheChanges) {
    write("a.pix", makeSheet([](size_t) { return 3; }));
    write("b.pix", makeSheet([](size_t) { return 4; }));
    machine.click(zoomX(0), zoomY(0)).key('l').key('n').key(kKeyEsc).wait(100);
    machine.key('q').key('y');
    EXPECT_EQ(run({"a.pix"}), 0);
    const auto& frames = machine.frames();
    // start, paint, question, prompt, error box, question of quit.
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_TRUE(showsQuestion(frames[2], "a.pix"));
    EXPECT_TRUE(showsPrompt(frames[3], ""));
    EXPECT_TRUE(showsErrorBox(frames[4]));
    EXPECT_TRUE(showsQuestion(frames[5], "a.pix")) << "the changes are still unsaved";
    EXPECT_EQ(byteAt(read("a.pix"), 0, 0, 0), 31);
    EXPECT_EQ(read("b.pix"), makeSheet([](size_t) { return 4; }));
}

TEST_F(QuopixSheetFiles, LoadWithChangesAnsweredYesSavesThenLoads) {
    write("a.pix", makeSheet([](size_t) { return 3; }));
    write("b.pix", makeSheet([](size_t) { return 4; }));
    machine.click(zoomX(0), zoomY(0)).key('l').key('y').text("b.pix").key(kKeyEnter).wait(100).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(byteAt(read("a.pix"), 0, 0, 0), 31);
    EXPECT_EQ(pixelOf(last(), zoomX(0), zoomY(0)), 4) << "b.pix is shown";
}

TEST_F(QuopixSheetFiles, LoadOrNewCancelledChangesNothing) {
    for (int command : {'l', 'n'}) {
        SCOPED_TRACE(static_cast<char>(command));
        pc::HeadlessBackend session;
        pc::useBackend(&session);
        write("a.pix", makeSheet([](size_t) { return 3; }));
        session.click(zoomX(0), zoomY(0)).key(command).key('c').wait(100).key('q').key('y');
        EXPECT_EQ(run({"a.pix"}), 0);
        ASSERT_EQ(session.frames().size(), 5u);
        EXPECT_TRUE(showsNoBox(session.frames()[3])) << "the question is wiped";
        EXPECT_EQ(pixelOf(session.frames()[3], zoomX(1), zoomY(0)), 3) << "the sheet is still there";
        EXPECT_EQ(byteAt(read("a.pix"), 0, 0, 0), 31) << "quit still had changes to save";
    }
    pc::useBackend(&machine);
}

TEST_F(QuopixSheetFiles, NewEmptiesTheSheetAndForgetsTheNameButKeepsTheClipboard) {
    write("a.pix", makeSheet([](size_t i) { return i % 9 + 1; }));
    machine.key('c').key('n').key('p').key('s').text("b.pix").key(kKeyEnter).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    const std::string saved = read("b.pix");
    const std::string original = makeSheet([](size_t i) { return i % 9 + 1; });
    EXPECT_EQ(saved.substr(0, display::kFrameBytes), original.substr(0, display::kFrameBytes));
    EXPECT_EQ(saved.substr(display::kFrameBytes), std::string(40320 - 336, '\0'));
    EXPECT_EQ(read("a.pix"), original);
}

// ---- Failed saves ------------------------------------------------------------
// However a save fails, the editor shows its error box, the folder stays
// exactly as it was (the earlier sheet byte for byte, no temporary file left
// behind) and the changes still count as unsaved: Q asks again, and a yes
// whose save fails too keeps the editor running.

using testsupport::folderContents;

class QuopixFailedSaves : public QuopixSession {
protected:
    static constexpr uint32_t kReadTime = 3000;  // the user reads the box

    // Paint, S, then Q answered y, a key after a while, and Q answered n:
    // both saves are meant to fail.
    void scriptTwoFailedSaves() {
        machine.click(zoomX(0), zoomY(0)).key('s').wait(100).key('q').key('y');
        machine.wait(kReadTime).key(kKeyEsc).key('q').key('n');
    }

    void expectTwoFailedSaves(const std::string& name) const {
        // Start, paint, then error box and question twice. The error box of
        // the yes to quit stays for the time a box is held when no key
        // comes; Esc then redraws as it always does.
        ASSERT_EQ(presented(), 8u);
        EXPECT_TRUE(showsErrorBox(frame(2))) << "S";
        EXPECT_TRUE(showsQuestion(frame(3), name)) << "the changes are still unsaved";
        EXPECT_TRUE(showsErrorBox(frame(4))) << "yes to quit";
        EXPECT_GE(frame(5).at, frame(4).at + display::kShownBoxMs) << "the box stayed";
        EXPECT_LT(frame(5).at, frame(4).at + kReadTime) << "and went before the key";
        EXPECT_TRUE(showsNoBox(frame(5)));
        EXPECT_TRUE(showsNoBox(frame(6))) << "Esc";
        EXPECT_TRUE(showsQuestion(frame(7), name)) << "the editor still runs";
        EXPECT_TRUE(machine.scriptDone());
    }
};

TEST_F(QuopixFailedSaves, SaveToAFullDiskShowsTheErrorAndKeepsTheChanges) {
    write("a.pix", makeSheet([](size_t) { return 3; }));
    machine.click(zoomX(0), zoomY(0)).key('a').text("/dev/full").key(kKeyEnter).wait(100);
    machine.key('q').key('y');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(errorBoxes(), 1u);
    // The name that failed was not kept: quit offered to save as a.pix.
    EXPECT_TRUE(showsQuestion(last(), "a.pix"));
    EXPECT_EQ(byteAt(read("a.pix"), 0, 0, 0), 31);
    EXPECT_EQ(names(), std::vector<std::string>{"a.pix"});
}

TEST_F(QuopixFailedSaves, AFailedWriteNeverDestroysTheEarlierFile) {
    const std::string before = makeSheet([](size_t i) { return i % 13 + 1; });
    write("a.pix", before);
    scriptTwoFailedSaves();
    int status;
    {
        testsupport::FileSizeLimit limit(1000);
        status = run({"a.pix"});
    }
    EXPECT_EQ(status, 0);
    expectTwoFailedSaves("a.pix");
    EXPECT_EQ(read("a.pix"), before) << "byte for byte";
    EXPECT_EQ(names(), std::vector<std::string>{"a.pix"}) << "no partial file left behind";
}

TEST_F(QuopixFailedSaves, SaveOntoAFullFileSystemKeepsTheOldFile) {
    std::filesystem::create_directory("disk");
    testsupport::SmallFileSystem disk("disk", 64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "no small file system to fill: " << disk.whyNot();
    write("disk/a.pix", makeSheet([](size_t i) { return i % 7 + 1; }));
    // Room for a part of the sheet only: the write fails on the way.
    ASSERT_TRUE(disk.fill("filler", 8192));
    ASSERT_GT(disk.freeBytes(), 0u);
    const auto before = folderContents("disk");
    scriptTwoFailedSaves();
    EXPECT_EQ(run({"disk/a.pix"}), 0);
    expectTwoFailedSaves("disk/a.pix");
    EXPECT_EQ(folderContents("disk"), before);
}

TEST_F(QuopixFailedSaves, SaveIntoAReadOnlyFolderKeepsTheOldFile) {
    std::filesystem::create_directory("ro");
    write("ro/a.pix", makeSheet([](size_t i) { return i % 11 + 1; }));
    const auto before = folderContents("ro");
    testsupport::ReadOnlyFolder folder("ro");
    if (!folder.readOnly()) GTEST_SKIP() << "no way to make a folder read-only for this user";
    scriptTwoFailedSaves();
    EXPECT_EQ(run({"ro/a.pix"}), 0);
    expectTwoFailedSaves("ro/a.pix");
    EXPECT_EQ(folderContents("ro"), before);
}

TEST_F(QuopixFailedSaves, SaveAsOntoAFolderKeepsTheFolderAndTheChanges) {
    write("a.pix", makeSheet([](size_t i) { return i % 5 + 1; }));
    std::filesystem::create_directory("sub");
    write("sub/inside.pix", "kept");
    const auto before = folderContents(".");
    machine.click(zoomX(0), zoomY(0)).key('a').text("sub").key(kKeyEnter).wait(100).key('q').key('n');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(errorBoxes(), 1u);
    EXPECT_TRUE(showsErrorBox(frame(presented() - 2))) << "the box stays until the question";
    // The folder's name was not kept: quit offers to save as a.pix.
    EXPECT_TRUE(showsQuestion(last(), "a.pix"));
    EXPECT_TRUE(machine.scriptDone());
    EXPECT_EQ(folderContents("."), before);
}

}  // namespace
}  // namespace quopixtest
