// quopix's command line, its start-up and how it ends.
#include "tests/spriteedit/quopix_session.h"

namespace quopixtest {
namespace {

// The exact help text every help option must print; the tests compare the whole output, so any
// change of wording or spacing in the editor fails all the help cases below.
const std::string kUsage =
    "Usage:\n"
    "  quopix [options] [filename]\n"
    "    options:\n"
    "      quopix -?       - this help screen\n";

using QuopixStartAndEnd = QuopixSession;

// One command line that must end before the editor starts. The name labels the case through
// NamedCase, args follow the program name, status is what runQuopix returns, and printed is the
// whole output expected.
struct EndsEarly {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string printed;
};

class QuopixCommandLineEndsEarly : public QuopixSession, public ::testing::WithParamInterface<EndsEarly> {};

// runQuopix is called directly, with argv built here and "quopix" as argv[0]. The machine has no
// mouse, so a mouse check made before the options would print "No Mouse Detected!" instead of the
// expected text. An empty modes() shows that no video mode was ever set.
TEST_P(QuopixCommandLineEndsEarly, BeforeAnythingElseAlsoWithoutAMouse) {
    const EndsEarly& c = GetParam();
    machine.withoutMouse();
    write("sheet.pix", makeSheet([](size_t) { return 5; }));
    std::vector<const char*> argv{"quopix"};
    for (const auto& a : c.args) argv.push_back(a.c_str());
    EXPECT_EQ(spriteedit::runQuopix(static_cast<int>(argv.size()), argv.data(), out), c.status);
    EXPECT_EQ(out.str(), c.printed);
    EXPECT_TRUE(machine.modes().empty()) << "graphics were started";
}

// The cases show that the options are read left to right and the first help or invalid option
// decides ("sheet.pix -h -x" gives help, "/Z -?" gives the error). They also show that only the
// second character is compared ("-help" is help), that the error line repeats the whole argument
// ("-x1"), and that a lone dash is not taken as an option.
INSTANTIATE_TEST_SUITE_P(
    Options, QuopixCommandLineEndsEarly,
    ::testing::Values(EndsEarly{"DashQuestion", {"-?"}, 0, kUsage}, EndsEarly{"SlashH", {"/h"}, 0, kUsage},
                      EndsEarly{"UpperH", {"-H"}, 0, kUsage}, EndsEarly{"SlashQuestion", {"/?"}, 0, kUsage},
                      EndsEarly{"OnlySecondCharacterCounts", {"-help"}, 0, kUsage},
                      EndsEarly{"HelpAfterAFileNameBeforeInvalid", {"sheet.pix", "-h", "-x"}, 0, kUsage},
                      EndsEarly{"InvalidOption", {"-q"}, -1, "-q - invalid command line option\n"},
                      EndsEarly{"WholeArgumentShown", {"-x1"}, -1, "-x1 - invalid command line option\n"},
                      EndsEarly{"InvalidBeforeHelp", {"/Z", "-?"}, -1, "/Z - invalid command line option\n"},
                      EndsEarly{"InvalidAfterLoneDashAndFileName", {"-", "sheet.pix", "-s", "x"}, -1,
                                "-s - invalid command line option\n"},
                      EndsEarly{"SlashX1", {"/x1"}, -1, "/x1 - invalid command line option\n"},
                      EndsEarly{"HelpAfterAHostPath", {"/home/me/art/sheet.pix", "/h"}, 0, kUsage},
                      EndsEarly{"InvalidAfterAHostPath", {"./sheet.pix", "-x"}, -1,
                                "-x - invalid command line option\n"}),
    testsupport::NamedCase{});

// The dash stands for no file: nothing is printed and one picture is drawn before Q. Graphics mode
// is set first and text mode last. The dot at (0,0) of the empty sheet is drawn in colour 31,
// which is how transparent dots show.
TEST_F(QuopixStartAndEnd, LoneDashStartsTheEditorOnAnEmptySheetAndQuitEndsInTextMode) {
    machine.key('q');
    EXPECT_EQ(run({"-"}), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(machine.modes(), (std::vector<uint8_t>{pc::kModeGraphics, pc::kModeText}));
    ASSERT_EQ(presented(), 1u);
    EXPECT_TRUE(showsNoBox(last()));
    EXPECT_EQ(pixelOf(last(), zoomX(0), zoomY(0)), 31) << "an empty sheet shows transparent dots";
    EXPECT_FALSE(pc::machine().pointerVisible()) << "pointer hidden before the end";
}

// Two ways to lack a mouse are tried: no driver at all, and the mouse turned off. setMouseDisabled
// is global and would leak into later passes and tests, so it is cleared after each pass. The
// fixture's backend is put back after the loop.
TEST_F(QuopixStartAndEnd, WithoutAMouseDriverNothingStarts) {
    for (bool disabledByUser : {false, true}) {
        SCOPED_TRACE(disabledByUser ? "mouse disabled" : "no driver");
        pc::HeadlessBackend noMouse;
        if (disabledByUser)
            pc::setMouseDisabled(true);
        else
            noMouse.withoutMouse();
        pc::useBackend(&noMouse);
        out.str("");
        write("sheet.pix", makeSheet([](size_t) { return 5; }));
        EXPECT_EQ(run({"sheet.pix"}), -1);
        EXPECT_EQ(out.str(), "No Mouse Detected!\n");
        EXPECT_TRUE(noMouse.modes().empty());
        pc::setMouseDisabled(false);
    }
    pc::useBackend(&machine);
}

// A 25-character name is refused on its own (see the test below), so the mouse message here shows
// that the mouse is checked first.
TEST_F(QuopixStartAndEnd, WithoutAMouseDriverAnyFileNameGivesNoMouseDetected) {
    // The mouse is required before the file name is looked at, so a name
    // too long to keep does not change what a mouseless machine is told.
    machine.withoutMouse();
    EXPECT_EQ(run({"abcdefghijklmnopqrstu.pix"}), -1);
    EXPECT_EQ(out.str(), "No Mouse Detected!\n");
    EXPECT_TRUE(machine.modes().empty());
}

// Only the words "no display" and a single newline are required, so the rest of the wording may
// change.
TEST_F(QuopixStartAndEnd, WithoutADisplayOneClearLineAndFailure) {
    machine.withoutDisplay();
    EXPECT_EQ(run(), -1);
    const std::string printed = out.str();
    EXPECT_NE(printed.find("no display"), std::string::npos) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
}

// first.pix does not exist, so an attempt to load it would put an error box on the first picture.
// The dot (1,0) shows 2, the value of i % 7 + 1 for i = 1, so the second sheet is the one loaded.
// S saves it back unchanged.
TEST_F(QuopixStartAndEnd, OfTwoFileNamesOnlyTheLastIsLoaded) {
    write("second.pix", makeSheet([](size_t i) { return i % 7 + 1; }));
    machine.key('s').key('q');
    EXPECT_EQ(run({"first.pix", "second.pix"}), 0);
    EXPECT_TRUE(showsNoBox(frame(0)));
    EXPECT_EQ(pixelOf(frame(0), zoomX(1), zoomY(0)), 2);
    EXPECT_EQ(read("second.pix"), makeSheet([](size_t i) { return i % 7 + 1; }));
    EXPECT_EQ(names(), std::vector<std::string>{"second.pix"}) << "the first name is never used";
}

TEST_F(QuopixStartAndEnd, AFileNameOfTwentyFourCharactersIsTaken) {
    const std::string name = "abcdefghijklmnopqrst.pix";
    ASSERT_EQ(name.size(), 24u);
    write(name, makeSheet([](size_t) { return 9; }));
    machine.key('q');
    EXPECT_EQ(run({name}), 0);
    EXPECT_TRUE(showsNoBox(frame(0)));
    EXPECT_EQ(pixelOf(frame(0), zoomX(0), zoomY(0)), 9);
}

// One character past the limit: the name is refused with status -1 and the file is never loaded,
// even though it exists.
TEST_F(QuopixStartAndEnd, ALongerFileNameIsRefusedBeforeGraphicsStart) {
    const std::string name = "abcdefghijklmnopqrstu.pix";
    ASSERT_EQ(name.size(), 25u);
    write(name, makeSheet([](size_t) { return 9; }));
    EXPECT_EQ(run({name}), -1);
    EXPECT_EQ(out.str(), name + " - file name too long (at most 24 characters)\n");
    EXPECT_TRUE(machine.modes().empty());
}

// A missing file gives an error box in the first picture over an empty sheet. No name is kept, so
// S shows an empty prompt. The sheet saved under the typed name is kSheetBytes zero bytes.
TEST_F(QuopixStartAndEnd, AFileThatCannotBeOpenedShowsTheErrorOnTheFirstScreenAndKeepsNoName) {
    // S then has no name to save under and asks for one.
    machine.key('s').text("new.pix").key(kKeyEnter).key('q');
    EXPECT_EQ(run({"missing.pix"}), 0);
    ASSERT_GE(presented(), 2u);
    EXPECT_TRUE(showsErrorBox(frame(0)));
    EXPECT_EQ(pixelOf(frame(0), zoomX(5), zoomY(10)), 31) << "the empty sheet";
    EXPECT_TRUE(showsPrompt(frame(1), ""));
    EXPECT_EQ(read("new.pix"), std::string(display::kSheetBytes, '\0'));
    EXPECT_EQ(names(), std::vector<std::string>{"new.pix"});
}

TEST_F(QuopixStartAndEnd, ADirectoryNamedOnTheCommandLineCannotBeOpened) {
    std::filesystem::create_directory("sheets");
    machine.key('q');
    EXPECT_EQ(run({"sheets"}), 0);
    EXPECT_TRUE(showsErrorBox(frame(0)));
}

// gap(0) puts the press, the '?' and the release into one pass of the editor's loop. Colour 9 in
// the left swatch proves the click was handled. Colour 75 at (31,88) proves the help box survived,
// which it could not if the keys went first.
TEST_F(QuopixStartAndEnd, EachPassHandlesTheMouseBeforeTheKeyboard) {
    // A click on palette cell 9 and "?" seen in the same pass: the help box
    // is drawn after the click, shows the new colour and stays. Keys first,
    // the click's redraw would wipe the help box at once.
    machine.move(paletteX(9), paletteY(9)).gap(0).press(kLeft).key('?').release(kLeft);
    machine.gap(20).wait(100).key('q');
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(presented(), 2u) << "start, help";
    EXPECT_EQ(pixelOf(last(), 200, 164), 9) << "the left swatch";
    EXPECT_EQ(pixelOf(last(), 31, 88), 75) << "the help box";
}

// ---- Quitting ---------------------------------------------------------------

// Changes the sheet: left click with colour 31 on the pixel (3, 2).
void paintOnePixel(pc::HeadlessBackend& machine) { machine.click(zoomX(3), zoomY(2)); }

// Upper-case Q also quits. A single picture means no question was drawn.
TEST_F(QuopixStartAndEnd, QuitWithoutChangesEndsAtOnceWithoutAsking) {
    write("a.pix", makeSheet([](size_t) { return 1; }));
    machine.key('Q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(presented(), 1u);
}

// The answer keys follow Q. saved means the dot (3,2) holds 31 after the run; otherwise it keeps
// 1. questions counts the pictures that show the save question for a.pix.
struct QuitAnswer {
    const char* name;
    std::vector<int> keys;  // after Q
    bool saved;
    size_t questions;
};

class QuopixQuitWithChanges : public QuopixSession, public ::testing::WithParamInterface<QuitAnswer> {};

TEST_P(QuopixQuitWithChanges, AsksAndActsOnTheAnswer) {
    const QuitAnswer& c = GetParam();
    const std::string before = makeSheet([](size_t) { return 1; });
    write("a.pix", before);
    paintOnePixel(machine);
    machine.key('q');
    for (int k : c.keys) machine.key(k);
    EXPECT_EQ(run({"a.pix"}), 0);
    size_t questions = 0;
    for (const auto& f : machine.frames()) questions += showsQuestion(f, "a.pix");
    EXPECT_EQ(questions, c.questions);
    const std::string after = read("a.pix");
    EXPECT_EQ(byteAt(after, 0, 3, 2), c.saved ? 31 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QuopixQuitWithChanges,
    ::testing::Values(QuitAnswer{"YesSaves", {'y'}, true, 1}, QuitAnswer{"UpperYesSaves", {'Y'}, true, 1},
                      QuitAnswer{"NoLeavesTheFile", {'n'}, false, 1},
                      QuitAnswer{"UpperNoLeavesTheFile", {'N'}, false, 1},
                      // F9's scan code is 67, "C": it must not cancel. Other keys are ignored.
                      QuitAnswer{"OtherKeysAreIgnored", {kKeyF9, 'x', kKeyEnter, 'n'}, false, 1},
                      // Cancel: the editor stays and redraws; the next quit asks again.
                      QuitAnswer{"CancelThenQuitAsksAgain", {'c', 'q', 'y'}, true, 2},
                      QuitAnswer{"UpperCancelThenQuitAsksAgain", {'C', 'Q', 'n'}, false, 2}),
    testsupport::NamedCase{});

// Cancel redraws the screen without the box, and the painted dot (3,2) still shows colour 31, so
// the changes stay unsaved.
TEST_F(QuopixStartAndEnd, CancelledQuitRedrawsTheScreenWithoutTheQuestion) {
    write("a.pix", makeSheet([](size_t) { return 1; }));
    paintOnePixel(machine);
    machine.key('q').key('c').wait(100).key('q').key('n');
    EXPECT_EQ(run({"a.pix"}), 0);
    // start, paint, question, redraw after cancel, question again.
    ASSERT_EQ(presented(), 5u);
    EXPECT_TRUE(showsQuestion(frame(2), "a.pix"));
    EXPECT_TRUE(showsNoBox(frame(3)));
    EXPECT_EQ(pixelOf(frame(3), zoomX(3), zoomY(2)), 31);
}

// A window close with nothing changed ends at once with status 0, after only the start picture.
TEST_F(QuopixStartAndEnd, ClosingTheWindowQuitsAsTheQuitKeyWould) {
    write("a.pix", makeSheet([](size_t) { return 1; }));
    machine.close();
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(presented(), 1u);
}

TEST_F(QuopixStartAndEnd, ClosingTheWindowWithChangesAsksAboutSaving) {
    write("a.pix", makeSheet([](size_t) { return 1; }));
    paintOnePixel(machine);
    machine.close().key('y');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_TRUE(showsQuestion(last(), "a.pix"));
    EXPECT_EQ(byteAt(read("a.pix"), 0, 3, 2), 31);
}

// The questions are counted over every picture. The first close raises the question and the second
// cancels it; the later Q raises it again, which makes two questions, and n leaves the file as it
// was.
TEST_F(QuopixStartAndEnd, ClosingTheWindowDuringTheQuestionCancelsIt) {
    write("a.pix", makeSheet([](size_t) { return 1; }));
    paintOnePixel(machine);
    // The second close answers the question that the first one raised.
    machine.close().close().wait(100).key('q').key('n');
    EXPECT_EQ(run({"a.pix"}), 0);
    size_t questions = 0;
    for (const auto& f : machine.frames()) questions += showsQuestion(f, "a.pix");
    EXPECT_EQ(questions, 2u);
    EXPECT_EQ(byteAt(read("a.pix"), 0, 3, 2), 1) << "nothing saved";
}

// A close in the prompt acts like Esc: the last picture shows the error box and no file is
// written.
TEST_F(QuopixStartAndEnd, ClosingTheWindowDuringAFileNamePromptCancelsThePrompt) {
    machine.key('a').text("x.pix").close().wait(100).key('q');
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(showsErrorBox(frame(presented() - 1)));
    EXPECT_TRUE(names().empty()) << "nothing saved";
}

}  // namespace
}  // namespace quopixtest
