// Undo and redo in the sprite editor: each kind of step taken back and done
// again, where the editor goes, the linear history, strokes, the modified
// flag and what clears the history. Pass by pass as the main loop runs: the
// mouse handler, then the keyboard handler.
#include <algorithm>
#include <functional>
#include <memory>

#include "spriteedit/main_pass.h"
#include "spriteedit/sprite_commands.h"
#include "spriteedit/sprite_history.h"
#include "spriteedit/sprite_mouse.h"
#include "tests/spriteedit/quopix_session.h"
#include "tests/support/case_name.h"
#include "tests/support/pointer_steps.h"

namespace quopixtest {
namespace {

using spriteedit::SheetPlace;

// Every byte a shade that survives the load rule, frames unlike each other.
uint8_t patternByte(size_t i) {
    // i / kFrameBytes is the frame and i % kFrameBytes the position within it. The result is
    // always between 1 and 31. For i = kFrameBytes + 2 it is (5 + 2) % 31 + 1 = 8, while byte 2 of
    // frame 0 gives 3.
    return static_cast<uint8_t>((i / display::kFrameBytes * 5 + i % display::kFrameBytes) % 31 + 1);
}
// The pattern is built once and shared: SetUp writes it to a.pix for each test, and the load tests
// compare against it.
const std::string kPattern = makeSheet(patternByte);

class SpriteUndo : public QuopixSession {
protected:
    // The screen must be initialised and attached before readSheet. A failed assertion here stops
    // the test before any step runs.
    void SetUp() override {
        QuopixSession::SetUp();
        ASSERT_TRUE(screen->init(display::kSpriteEditorScreen));
        doc->screen = screen.get();
        write("a.pix", kPattern);
        ASSERT_TRUE(doc->readSheet("a.pix"));
    }

    // What the document and its dialogues draw on.
    const std::unique_ptr<display::Screen> screen = std::make_unique<display::Screen>();

    // runCommands returns true only when the editor should end. Each call is one main loop pass
    // over the input queued so far.
    void pass() { EXPECT_FALSE(spriteedit::runCommands(*doc, mouse)) << "nothing here ends the editor"; }

public:
    // Codes from 256 up stand for extended keys, minus 256, so code 300 is sent as extended key
    // 44.
    void key(int code) {
        if (code >= 256)
            pc::machine().keyExtended(static_cast<uint8_t>(code - 256));
        else
            pc::machine().keyChar(static_cast<uint8_t>(code));
        // Each key gets its own pass, so the keyboard handler sees one key at a time, just as the
        // main loop would.
        pass();
    }
    // PointerSteps runs a pass after every move, press and release, so the mouse handler sees each
    // pointer state separately.
    testsupport::PointerSteps hand{[this] { pass(); }};
    void moveTo(int x, int y) { hand.moveTo(x, y); }
    void press(int button) { hand.press(button); }
    void release(int button) { hand.release(button); }
    // A click on magnified pixel (k, r) of the current frame; nudge moves
    // the point within the pixel's block, so that a second click on the
    // same pixel is a new press.
    void clickPixel(int k, int r, int button = kLeft, int nudge = 0) {
        // Moving first means the press lands on the pixel, not wherever the pointer was before.
        moveTo(zoomX(k) + nudge, zoomY(r));
        press(button);
        release(button);
    }
    void undo() { key(display::kKeyCtrlZ); }
    void redo() { key(display::kKeyCtrlY); }

    // The frames are copied into a string so that whole sheets can be compared and stored.
    std::string sheet() const { return {doc->frames.begin(), doc->frames.end()}; }
    SheetPlace place() const { return doc->place(); }

    std::unique_ptr<spriteedit::SpriteDocument> doc = std::make_unique<spriteedit::SpriteDocument>();
    // Kept between passes and handed to every runCommands call, so a held button carries from one
    // pass to the next.
    spriteedit::MouseMemory mouse;
};

// ---- Every kind of step ---------------------------------------------------

struct StepCase {
    const char* name;
    std::function<void(SpriteUndo&)> step;
    // The place undo must return to. The test moves away with PgDn first, so returning there is
    // something undo actually does.
    SheetPlace afterUndo;  // where the step's first pixel changed
    SheetPlace afterRedo;  // where its last pixel changed
};

// Each StepCase runs on its own fresh fixture, and SetUp loads a.pix anew each time.
class SpriteUndoSteps : public SpriteUndo, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SpriteUndoSteps, UndoGivesBackTheSheetBeforeAndRedoTheSheetAfter) {
    const StepCase& c = GetParam();
    const std::string before = sheet();
    c.step(*this);
    const std::string after = sheet();
    // A step that changed nothing would make every check below pass trivially.
    ASSERT_TRUE(after != before) << "the step changed nothing";
    EXPECT_EQ(doc->history.undoCount(), 1u) << "one step";
    // Somewhere else before undoing.
    key(display::kKeyPgDn);
    key(display::kKeyPgDn);

    // Cleared so that the check after undo proves undo asked for a redraw.
    doc->redraw = 0;
    undo();
    EXPECT_TRUE(sheet() == before);
    EXPECT_EQ(place(), c.afterUndo);
    // The frame shown must match the place: the sprite's first frame plus the frame within it.
    EXPECT_EQ(doc->frameIndex, display::spriteTable[c.afterUndo.spriteIndex].firstFrame + c.afterUndo.frameInSprite);
    EXPECT_EQ(doc->modified, 0) << "back to the loaded sheet";
    EXPECT_EQ(doc->redraw, 1);

    // Another move before redo, so redo also has to bring the editor back.
    key(display::kKeyPgDn);
    doc->redraw = 0;
    redo();
    EXPECT_TRUE(sheet() == after);
    EXPECT_EQ(place(), c.afterRedo);
    EXPECT_EQ(doc->modified, 1) << "the sheet differs from the loaded one";
    EXPECT_EQ(doc->redraw, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpriteUndoSteps,
    ::testing::Values(
        StepCase{"LeftStroke",
                 [](SpriteUndo& editor) {
                     editor.moveTo(zoomX(3), zoomY(2));
                     editor.press(kLeft);
                     editor.moveTo(zoomX(4), zoomY(2));
                     editor.moveTo(zoomX(5), zoomY(3));
                     // Passing back over an earlier pixel of the same stroke keeps it one step,
                     // and the first pixel is still where undo returns.
                     editor.moveTo(zoomX(3), zoomY(2));  // over its first pixel again
                     editor.release(kLeft);
                 },
                 {0, 0}, {0, 0}},
        StepCase{"RightClick", [](SpriteUndo& editor) { editor.clickPixel(10, 7, kRight); }, {0, 0}, {0, 0}},
        StepCase{"StrokeAcrossAFrameChange",
                 [](SpriteUndo& editor) {
                     for (int i = 0; i < 18; ++i) editor.key(display::kKeyPgUp);  // a sprite of 3 frames
                     editor.moveTo(zoomX(1), zoomY(1));
                     editor.press(kLeft);
                     // Changing frame mid-stroke keeps the stroke one step. Its first pixel is in
                     // frame 0 and its last in frame 1, hence {18, 0} and {18, 1}.
                     editor.key('+');
                     editor.moveTo(zoomX(2), zoomY(1));
                     editor.release(kLeft);
                 },
                 {18, 0}, {18, 1}},
        StepCase{"ChangeColorClick",
                 [](SpriteUndo& editor) {
                     // The other colour's group is ramp 0's, the pattern's:
                     // the pixel moves to ramp 3, keeping its shade.
                     editor.doc->rightColor = 5;
                     editor.doc->leftColor = 100;
                     // The space key switches the colour mode before the click.
                     editor.key(' ');
                     editor.clickPixel(6, 6);
                 },
                 {0, 0}, {0, 0}},
        StepCase{"Paste",
                 [](SpriteUndo& editor) {
                     // The frame is copied at sprite 0, and the paste happens two sprites later,
                     // at {2, 0}.
                     editor.key('c');
                     editor.key(display::kKeyPgUp);
                     editor.key(display::kKeyPgUp);
                     editor.key('p');
                 },
                 {2, 0}, {2, 0}}),
    testsupport::NamedCase{});

// ---- The history ------------------------------------------------------------

TEST_F(SpriteUndo, NothingToUndoOrRedoDoesNothing) {
    undo();
    redo();
    // No redraw and no place change: an empty history leaves the editor as it was.
    EXPECT_EQ(doc->redraw, 0);
    EXPECT_EQ(place(), (SheetPlace{0, 0}));
    EXPECT_TRUE(machine.frames().empty()) << "no box, no picture";
}

// Picking colours, changing frames, switching modes and repainting a pixel with its own colour add
// nothing to the history.
TEST_F(SpriteUndo, ColorsModesPlacesAndSamePixelsAreNoSteps) {
    moveTo(paletteX(40), paletteY(40));
    press(kLeft);
    release(kLeft);
    key('+');
    key(display::kKeyPgUp);
    key(' ');
    key(' ');
    clickPixel(4, 4);  // get colour mode: takes the pixel's colour
    key(' ');
    // The nudge makes this a new press on the same pixel, which now already has the colour just
    // picked.
    clickPixel(4, 4, kLeft, 1);  // paints what is there already
    clickPixel(4, 4, kRight);
    EXPECT_EQ(doc->history.undoCount(), 1u) << "only the right click changed a pixel";
}

// The redo branch is dropped when a new step comes after an undo, so the second click can no
// longer be redone.
TEST_F(SpriteUndo, ANewStepDropsTheStepsThatCouldBeRedone) {
    clickPixel(1, 1);
    clickPixel(2, 1);
    undo();
    clickPixel(3, 1);
    const std::string now = sheet();
    doc->redraw = 0;
    redo();
    EXPECT_TRUE(sheet() == now);
    // A redo with nothing to redo does not redraw.
    EXPECT_EQ(doc->redraw, 0);
    EXPECT_EQ(doc->history.undoCount(), 2u);
    EXPECT_EQ(doc->history.redoCount(), 0u);
}

TEST_F(SpriteUndo, UndoAndRedoAreRefusedWhileAButtonIsHeld) {
    const std::string before = sheet();
    clickPixel(1, 1);
    const std::string afterClick = sheet();
    moveTo(zoomX(5), zoomY(5));
    press(kRight);
    moveTo(zoomX(6), zoomY(5));
    const std::string midStroke = sheet();
    doc->redraw = 0;
    // Undo is refused while the right button is held, so the pixels already painted stay and the
    // stroke goes on.
    undo();
    EXPECT_TRUE(sheet() == midStroke);
    EXPECT_EQ(doc->redraw, 0);
    moveTo(zoomX(7), zoomY(5));
    release(kRight);
    undo();
    // The pixels painted before and after the refused undo undo together, as one stroke.
    EXPECT_TRUE(sheet() == afterClick) << "the whole stroke is one step";
    undo();
    EXPECT_TRUE(sheet() == before);
}

TEST_F(SpriteUndo, APasteInTheMiddleOfAStrokeIsAStepOfItsOwn) {
    key('c');
    key(display::kKeyPgUp);
    moveTo(zoomX(5), zoomY(5));
    press(kLeft);
    // The paste splits the stroke into three steps: its pixels before the paste, the paste itself,
    // and its pixels after.
    key('p');
    moveTo(zoomX(6), zoomY(5));
    release(kLeft);
    EXPECT_EQ(doc->history.undoCount(), 3u);
}

TEST_F(SpriteUndo, HoldsSixHundredSteps) {
    const std::string before = sheet();
    // i % 24 and i / 24 % 14 walk a 24 by 14 grid row by row, 336 clicks a round, so from i = 336
    // on the clicks land on pixels already painted.
    for (int i = 0; i < 600; ++i) {
        doc->leftColor = static_cast<int16_t>(i % 2 ? 40 : 41);
        clickPixel(i % 24, i / 24 % 14);
    }
    // 600 undos stay well inside the 1,000-step limit, so they reach back to the loaded sheet.
    for (int i = 0; i < 600; ++i) undo();
    EXPECT_TRUE(sheet() == before);
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

// The history keeps its last 1,000 steps. Here step i changes byte i of the
// sheet alone, so that every position of the history has a sheet of its own.
TEST(SpriteHistoryLimit, PastAThousandStepsTheOldestAreForgottenAndOutOfReach) {
    using spriteedit::SpriteHistory;
    constexpr size_t kOver = 5;
    const SheetPlace here{};
    display::SpriteSheet sheet{};
    SpriteHistory history;
    history.reset(sheet);
    const display::SpriteSheet start = sheet;
    for (size_t i = 0; i < SpriteHistory::kMaxSteps + kOver; ++i) {
        // Each step records one pixel's old and new byte. endStep closes the step, so every loop
        // pass adds exactly one step.
        history.pixelChanged(i, sheet[i], 1, here);
        sheet[i] = 1;
        history.endStep();
        // Forgetting starts with the step past the limit: i = kMaxSteps gives 1, and i = kMaxSteps
        // + 4 gives 5.
        ASSERT_EQ(history.forgottenCount(), i < SpriteHistory::kMaxSteps ? 0 : i + 1 - SpriteHistory::kMaxSteps)
            << "after step " << i;
        ASSERT_EQ(history.undoCount(), std::min(i + 1, SpriteHistory::kMaxSteps));
    }
    const display::SpriteSheet end = sheet;

    SheetPlace place;
    size_t undone = 0;
    while (history.undo(sheet, place)) ++undone;
    EXPECT_EQ(undone, SpriteHistory::kMaxSteps);
    EXPECT_TRUE(sheet != start) << "the sheet before the forgotten steps is out of reach";
    display::SpriteSheet afterForgotten = start;
    // The forgotten steps set bytes 0 to kOver - 1, and those bytes stay 1 after every reachable
    // step is undone.
    for (size_t i = 0; i < kOver; ++i) afterForgotten[i] = 1;
    EXPECT_TRUE(sheet == afterForgotten) << "undo stops at the sheet the forgotten steps left";
    EXPECT_EQ(history.forgottenCount(), kOver) << "undo forgets nothing";

    // Redo restores every undone step, in order.
    while (history.redo(sheet, place)) {
    }
    EXPECT_TRUE(sheet == end);

    history.reset(sheet);
    // reset clears the steps, but the forgotten count keeps adding up across resets.
    EXPECT_EQ(history.forgottenCount(), kOver) << "a count in all, as resetCount is";
    EXPECT_EQ(history.undoCount(), 0u);
}

// ---- modified ------------------------------------------------------------------

TEST_F(SpriteUndo, ModifiedIsClearExactlyWhenTheSheetIsBackToTheSavedOne) {
    clickPixel(1, 1);
    // The save counts as the new baseline for modified, while the step before it stays in the
    // history.
    key('s');  // saved as a.pix
    ASSERT_EQ(doc->modified, 0);
    ASSERT_TRUE(read("a.pix") == sheet());
    clickPixel(2, 2);
    undo();
    EXPECT_EQ(doc->modified, 0) << "back to the saved sheet";
    undo();
    EXPECT_EQ(doc->modified, 1) << "the sheet before the save";
    redo();
    EXPECT_EQ(doc->modified, 0);
    EXPECT_EQ(doc->history.redoCount(), 1u) << "saving keeps the history";
}

TEST_F(SpriteUndo, ADifferentWayBackToTheSavedSheetClearsModifiedToo) {
    // The byte clickPixel(1, 1) paints, assuming rows of 24 bytes. Painting it back to this value
    // makes a second step that ends on the loaded sheet.
    const uint8_t was = doc->frames[24 + 1];
    doc->leftColor = 200;
    clickPixel(1, 1);
    doc->leftColor = was;
    clickPixel(1, 1, kLeft, 1);
    EXPECT_EQ(doc->modified, 1);
    undo();
    // After one undo the pixel holds 200, which differs from the loaded sheet.
    EXPECT_EQ(doc->modified, 1);
    redo();
    // modified comes from comparing the sheet with the saved one, not from counting steps, so it
    // clears here.
    EXPECT_EQ(doc->modified, 0) << "the loaded sheet again, by two strokes";
}

TEST_F(SpriteUndo, APasteStillDoesNotSetModified) {
    key('c');
    key(display::kKeyPgUp);
    key('p');
    // The paste counts as a step in the history, but the sheet still reads as unmodified here.
    EXPECT_EQ(doc->modified, 0);
    clickPixel(0, 1);
    undo();
    EXPECT_EQ(doc->modified, 1) << "the pasted frame differs from the loaded one";
    undo();
    EXPECT_EQ(doc->modified, 0);
}

// ---- What clears the history ----------------------------------------------

TEST_F(SpriteUndo, NewAndLoadClearTheHistory) {
    clickPixel(1, 1);
    // machine.key queues the answer to the save prompt for the pass that runs 'N'.
    machine.key('n');  // don't save
    key('N');
    doc->redraw = 0;
    undo();
    // The new sheet is all zeros. Undo has nothing to take back, so it neither restores the old
    // sheet nor redraws.
    EXPECT_TRUE(sheet() == std::string(display::kSheetBytes, '\0'));
    EXPECT_EQ(doc->redraw, 0);

    clickPixel(1, 2);
    // The queued answers: do not save, then the name to load.
    machine.key('n').text("a.pix").key(kKeyEnter);
    key('L');
    doc->redraw = 0;
    undo();
    EXPECT_TRUE(sheet() == kPattern);
    EXPECT_EQ(doc->redraw, 0);
}

// none.pix was never written, so the load fails, and the sheet and its history stay as they were.
TEST_F(SpriteUndo, AFailedLoadKeepsTheHistory) {
    clickPixel(1, 1);
    machine.key('n').text("none.pix").key(kKeyEnter);
    key('L');
    EXPECT_EQ(doc->history.undoCount(), 1u);
}

}  // namespace
}  // namespace quopixtest
