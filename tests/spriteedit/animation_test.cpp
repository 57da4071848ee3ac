// The animation tools of the sprite editor in whole runs on the headless
// machine with its virtual clock: the preview playing at its rate through a
// sprite change and an edit, the screen as it was once it stops, the onion
// skin, the flips and moves of a frame, and the box of their keys.
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "display/screen.h"
#include "spriteedit/editor_screen.h"
#include "spriteedit/main_pass.h"
#include "tests/spriteedit/quopix_session.h"

namespace quopixtest {
namespace {

using spriteedit::kPreviewHeight;
using spriteedit::kPreviewWidth;
using spriteedit::kPreviewX;
using spriteedit::kPreviewY;

// Every frame different from every other and every byte kept by the load
// rule: a diagonal of the frame's own colour over a background that changes
// with the frame.
uint8_t distinctFrames(size_t i) {
    const int k = static_cast<int>(i / display::kFrameBytes);
    const int x = static_cast<int>(i % display::kFrameBytes) % 24, y = static_cast<int>(i % display::kFrameBytes) / 24;
    if ((x + k) % 24 == y) return static_cast<uint8_t>(33 + k % 30);
    return (x * 3 + y + k) % 5 == 0 ? static_cast<uint8_t>(1 + k % 31) : 0;
}
const std::string kSheet = makeSheet(distinctFrames);

void expectGolden(const pc::RecordedFrame& frame, const std::string& name) {
    const std::string difference = testsupport::compareWithGolden(frame, name);
    EXPECT_TRUE(difference.empty()) << difference;
}

// Whether the preview area shows frame k of the sheet three times
// magnified, transparent pixels black.
bool previewShows(const pc::RecordedFrame& shown, const std::string& sheet, int k) {
    for (int y = 0; y < kPreviewHeight; ++y)
        for (int x = 0; x < kPreviewWidth; ++x)
            if (pixelOf(shown, kPreviewX + x, kPreviewY + y) != byteAt(sheet, k, x / 3, y / 3)) return false;
    return true;
}

bool previewIsEmpty(const pc::RecordedFrame& shown) {
    for (int y = kPreviewY; y < kPreviewY + kPreviewHeight; ++y)
        for (int x = 0; x < 200; ++x)
            if (pixelOf(shown, x, y) != 0) return false;
    return true;
}

// Whether status text (colour 31 on black) reads exactly `text` at (x, y).
bool showsStatusText(const pc::RecordedFrame& shown, int x, int y, const std::string& text) {
    const auto screen = std::make_unique<display::Screen>();
    display::initFont(*screen);
    display::drawString(*screen, x, y, text, 31);
    bool same = true;
    for (int r = y; r < y + 8; ++r)
        for (int k = x - 8; k < x + 8 * static_cast<int>(text.size()) + 8; ++k)
            same = same && pixelOf(shown, k, r) == screen->pixels()[static_cast<size_t>(r) * 320 + k];
    return same;
}

// Everything outside the preview area is the same in both pictures.
bool sameOutsidePreview(const pc::RecordedFrame& a, const pc::RecordedFrame& b) {
    for (int y = 0; y < pc::kScreenHeight; ++y)
        for (int x = 0; x < pc::kScreenWidth; ++x) {
            const bool inPreview =
                x >= kPreviewX && x < kPreviewX + kPreviewWidth && y >= kPreviewY && y < kPreviewY + kPreviewHeight;
            if (!inPreview && pixelOf(a, x, y) != pixelOf(b, x, y)) return false;
        }
    return true;
}

// ---- The preview's timing ---------------------------------------------------

// One stretch of playing: from `since`, sprite `row` (of `count` frames)
// from its first frame, one frame every 1000 / fps milliseconds.
struct Stretch {
    uint32_t since;
    int firstFrame;
    int count;
};

struct RateCase {
    const char* name;
    int fps;
};

class QuopixPreviewTiming : public QuopixSession, public ::testing::WithParamInterface<RateCase> {};

TEST_P(QuopixPreviewTiming, FrameKShowsAtKPeriodsThroughASpriteChangeAndAnEdit) {
    const int fps = GetParam().fps;
    write("a.pix", kSheet);
    machine.gap(20);
    for (int i = 0; i < 18; ++i) machine.key(kKeyPgUp);  // "Player 1 (up)": frames 19..21
    for (int i = 8; i < fps; ++i) machine.key(']');
    for (int i = fps; i < 8; ++i) machine.key('[');
    machine.key('v');
    const Stretch first{machine.scriptTime(), 19, 3};
    machine.wait(1500).key(kKeyPgUp);  // "Player 1 (down)": frames 22..24
    const Stretch second{machine.scriptTime(), 22, 3};
    // A new colour, then a click on a pixel of the frame being edited, frame
    // 22: the preview shows it whenever frame 22 comes round.
    machine.click(paletteX(200), paletteY(200));
    machine.move(zoomX(7), zoomY(4)).press(kLeft);
    const uint32_t edited = machine.scriptTime();
    machine.release(kLeft);
    machine.wait(std::max(700, 3000 / fps + 200)).key('v');
    const uint32_t stopped = machine.scriptTime();
    machine.key('q').key('n');
    ASSERT_EQ(run({"a.pix"}), 0);

    std::string after = kSheet;
    after[22 * display::kFrameBytes + 4 * 24 + 7] = static_cast<char>(200);
    ASSERT_NE(after, kSheet) << "the click must change the pixel";

    auto stretchAt = [&](uint32_t t) { return t >= second.since ? second : first; };
    auto dueFrame = [&](uint32_t t) {
        const Stretch s = stretchAt(t);
        return s.firstFrame + static_cast<int>(static_cast<uint64_t>(t - s.since) * fps / 1000 % s.count);
    };
    // Every moment a frame falls due while playing.
    std::set<uint32_t> due;
    for (const auto& [s, end] : {std::pair{first, second.since}, std::pair{second, stopped}}) {
        for (uint32_t k = 1;; ++k) {
            const uint32_t at = s.since + (k * 1000 + static_cast<uint32_t>(fps) - 1) / static_cast<uint32_t>(fps);
            if (at >= end) break;
            due.insert(at);
        }
    }

    std::set<uint32_t> presentedAt;
    bool editSeenInPreview = false;
    const pc::RecordedFrame* previous = nullptr;
    for (const pc::RecordedFrame& shown : machine.frames()) {
        if (shown.at >= first.since && shown.at < stopped) {
            const std::string& sheet = shown.at >= edited ? after : kSheet;
            const int k = dueFrame(shown.at);
            // A picture in the very millisecond of the edit may come before
            // the mouse handler has seen it.
            const bool edit = shown.at == edited && previewShows(shown, kSheet, k);
            ASSERT_TRUE(edit || previewShows(shown, sheet, k)) << "at " << shown.at << " ms the preview is not frame " << k;
            EXPECT_TRUE(showsStatusText(shown, 80, 91, std::to_string(fps) + " fps")) << "at " << shown.at;
            editSeenInPreview = editSeenInPreview || (shown.at >= edited && k == 22);
            // A frame falling due redraws the preview area, nothing else
            // (unless input came at that moment too).
            const bool input = shown.at >= second.since && shown.at <= edited + 20;
            if (due.count(shown.at) && !input && previous) {
                EXPECT_TRUE(sameOutsidePreview(shown, *previous)) << shown.at;
            }
            presentedAt.insert(shown.at);
        }
        previous = &shown;
    }
    for (uint32_t at : due) EXPECT_TRUE(presentedAt.count(at)) << "no picture when a frame fell due at " << at;
    EXPECT_TRUE(editSeenInPreview) << "the edited frame never came round in the preview";
    EXPECT_TRUE(previewIsEmpty(last())) << "V stops the preview";
}

INSTANTIATE_TEST_SUITE_P(Rates, QuopixPreviewTiming,
                         ::testing::Values(RateCase{"OneASecond", 1}, RateCase{"EightASecondAtStart", 8},
                                           RateCase{"Seven", 7}, RateCase{"Twelve", 12},
                                           RateCase{"ThirtyAtMost", 30}),
                         testsupport::NamedCase{});

TEST_F(QuopixPreviewTiming, TheRateStaysFromOneToThirtyAndAChangeKeepsTheFrameShown) {
    write("a.pix", kSheet);
    machine.gap(20);
    for (int i = 0; i < 33; ++i) machine.key(kKeyPgUp);  // "Player 1 (kill)": frames 51..58
    for (int i = 0; i < 10; ++i) machine.key('[');
    machine.key('v');
    const uint32_t started = machine.scriptTime();
    machine.wait(2480).key(']');  // at one a second, the third frame is shown
    const uint32_t faster = machine.scriptTime();
    machine.wait(1100).gap(1);
    for (int i = 0; i < 40; ++i) machine.key(']');
    machine.gap(20).key('q');
    ASSERT_EQ(run({"a.pix"}), 0);

    bool atOne = false;
    std::map<uint32_t, const pc::RecordedFrame*> at;
    for (const pc::RecordedFrame& shown : machine.frames()) {
        atOne = atOne || (shown.at >= started && shown.at < faster && showsStatusText(shown, 80, 91, "1 fps"));
        at[shown.at] = &shown;
    }
    EXPECT_TRUE(atOne) << "[ stops at 1 fps";
    ASSERT_TRUE(at.count(faster) && at.count(faster + 500) && at.count(faster + 1000));
    EXPECT_TRUE(showsStatusText(*at[faster], 80, 91, "2 fps"));
    EXPECT_TRUE(previewShows(*at[faster], kSheet, 53)) << "the frame shown when the rate changed stays";
    EXPECT_TRUE(previewShows(*at[faster + 500], kSheet, 54)) << "the next one comes at the new rate";
    EXPECT_TRUE(previewShows(*at[faster + 1000], kSheet, 55));
    EXPECT_TRUE(showsStatusText(last(), 80, 91, "30 fps")) << "] stops at 30 fps";
}

// ---- Stopping gives back the usual screen -----------------------------------

TEST_F(QuopixPreviewTiming, StoppedTheScreenIsTheUsualOneAgain) {
    const std::filesystem::path shipped = std::filesystem::path(QUOBBLE_SOURCE_DIR) / "content" / "default.pix";
    if (!std::filesystem::exists(shipped)) GTEST_SKIP() << "no shipped sheet at " << shipped;
    std::filesystem::copy_file(shipped, "default.pix");
    machine.key('v').wait(900).key('o').key('o').key(']').key('v').key('q');
    EXPECT_EQ(run({"default.pix"}), 0);
    ASSERT_GE(presented(), 5u);
    EXPECT_FALSE(previewIsEmpty(frame(1))) << "V shows the preview";
    expectGolden(last(), "quopix_start_default");
}

TEST_F(QuopixPreviewTiming, StoppedOnAnEightFrameSpriteTheScreenIsTheUsualOneAgain) {
    write("a.pix", makeSheet(framedBar));
    for (int i = 0; i < 33; ++i) machine.key(kKeyPgUp);
    machine.key('v');
    for (int i = 0; i < 7; ++i) machine.key('+');
    machine.wait(700).key('v').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    expectGolden(last(), "quopix_eight_frames_last");
}

TEST_F(QuopixPreviewTiming, AOneFrameSpriteStandsStillAndOnlyBoxesAndInputRedraw) {
    write("a.pix", kSheet);
    machine.key(kKeyPgUp).key('v').wait(3000).key('?').wait(500).key(kKeyEsc).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    ASSERT_EQ(presented(), 5u) << "start, sprite, V, help, Esc: a still preview draws nothing more";
    EXPECT_TRUE(previewShows(frame(2), kSheet, 1));
    EXPECT_TRUE(previewShows(frame(4), kSheet, 1));
}

TEST_F(QuopixPreviewTiming, ABoxStaysOverThePreviewUntilTheNextWholePicture) {
    write("a.pix", kSheet);
    for (int i = 0; i < 33; ++i) machine.key(kKeyPgUp);
    machine.key('v').wait(300).key('?');
    const uint32_t help = machine.scriptTime();
    machine.wait(1000).key(display::kKeyF1);
    const uint32_t moreKeys = machine.scriptTime();
    machine.wait(1000).key(kKeyEnter);
    const uint32_t redrawn = machine.scriptTime();
    machine.wait(300).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    size_t afterRedraw = 0;
    for (const pc::RecordedFrame& shown : machine.frames()) {
        EXPECT_FALSE(shown.at > help && shown.at < moreKeys) << "a picture over the help box at " << shown.at;
        EXPECT_FALSE(shown.at > moreKeys && shown.at < redrawn) << "a picture over the keys box at " << shown.at;
        afterRedraw += shown.at > redrawn;
    }
    EXPECT_GE(afterRedraw, 2u) << "the preview plays on after the redraw";
}

// ---- The keys box -----------------------------------------------------------

TEST_F(QuopixPreviewTiming, F1ShowsTheKeysOfTheAnimationToolsUntilTheNextRedraw) {
    machine.key(display::kKeyF1).wait(100).move(150, 150).key(kKeyEsc).key('q');
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(presented(), 3u) << "start, keys box, Esc";
    expectGolden(frame(1), "quopix_more_keys");
    EXPECT_EQ(frame(2).video, frame(0).video);
}

// ---- Onion skin -------------------------------------------------------------

// Pixel (5, 2) of the frame being edited and of the frame before it in the
// sprite, and what the magnified pixel's 3 x 3 block then shows, row by row.
struct OnionCase {
    const char* name;
    int frameInSprite;  // of "Player 1 (up)", frames 19..21
    uint8_t now, before;
    std::array<uint8_t, 9> block;
};

class QuopixOnionSkin : public QuopixSession, public ::testing::WithParamInterface<OnionCase> {};

TEST_P(QuopixOnionSkin, TransparentPixelsShowThePreviousFrameAsACross) {
    const OnionCase& c = GetParam();
    const int frame = 19 + c.frameInSprite;
    const int previous = 19 + (c.frameInSprite + 2) % 3;
    std::string sheet(display::kSheetBytes, '\0');
    sheet[static_cast<size_t>(frame) * display::kFrameBytes + 2 * 24 + 5] = static_cast<char>(c.now);
    sheet[static_cast<size_t>(previous) * display::kFrameBytes + 2 * 24 + 5] = static_cast<char>(c.before);
    write("a.pix", sheet);
    for (int i = 0; i < 18; ++i) machine.key(kKeyPgUp);
    for (int i = 0; i < c.frameInSprite; ++i) machine.key('+');
    machine.key('o').key('s').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    for (int j = 0; j < 9; ++j)
        EXPECT_EQ(pixelOf(last(), 4 * 5 + j % 3, 4 * 2 + j / 3), c.block[static_cast<size_t>(j)]) << "block pixel " << j;
    // The rest of the frame: transparent pixels over transparent ones, dots.
    EXPECT_EQ(pixelOf(last(), zoomX(6), zoomY(2)), 31);
    EXPECT_EQ(pixelOf(last(), zoomX(6) + 1, zoomY(2)), 0);
    EXPECT_EQ(read("a.pix"), sheet) << "the onion skin is never written into the sheet";
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, QuopixOnionSkin,
    ::testing::Values(OnionCase{"TransparentOverPainted", 1, 0, 100, {0, 100, 0, 100, 100, 100, 0, 100, 0}},
                      OnionCase{"TransparentOverGreyShowsMoreThanTheDot", 1, 0, 31, {0, 31, 0, 31, 31, 31, 0, 31, 0}},
                      OnionCase{"TransparentOverTransparentKeepsTheDot", 1, 0, 0, {0, 0, 0, 0, 31, 0, 0, 0, 0}},
                      OnionCase{"PaintedOverPainted", 2, 77, 100, {77, 77, 77, 77, 77, 77, 77, 77, 77}},
                      OnionCase{"PaintedOverTransparent", 2, 77, 0, {77, 77, 77, 77, 77, 77, 77, 77, 77}},
                      OnionCase{"FirstFrameShowsTheLast", 0, 0, 140, {0, 140, 0, 140, 140, 140, 0, 140, 0}}),
    testsupport::NamedCase{});

TEST_F(QuopixOnionSkin, OffAgainTheScreenIsTheUsualOneAndTheStripNeverShowsIt) {
    write("a.pix", kSheet);
    for (int i = 0; i < 18; ++i) machine.key(kKeyPgUp);
    machine.key('+').key('o').key('o').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    ASSERT_EQ(presented(), 22u);
    const pc::RecordedFrame& before = frame(19);
    const pc::RecordedFrame& on = frame(20);
    EXPECT_NE(on.video, before.video);
    for (int y = 55; y < pc::kScreenHeight; ++y)
        for (int x = 0; x < pc::kScreenWidth; ++x) ASSERT_EQ(pixelOf(on, x, y), pixelOf(before, x, y)) << x << "," << y;
    EXPECT_EQ(frame(21).video, before.video);
}

// ---- Flips and moves --------------------------------------------------------

// A frame with three painted pixels, a key, and where they are after it.
struct Pixel {
    int x, y;
    uint8_t v;
};
struct TransformCase {
    const char* name;
    int key;
    std::vector<Pixel> after;
};
const std::vector<Pixel> kBefore = {{0, 0, 40}, {5, 3, 41}, {23, 13, 42}};

class QuopixFrameTransforms : public QuopixSession, public ::testing::WithParamInterface<TransformCase> {};

std::string sheetWith(const std::vector<Pixel>& pixels, int frame) {
    std::string sheet = kSheet;
    std::fill_n(sheet.begin() + frame * display::kFrameBytes, display::kFrameBytes, '\0');
    for (const Pixel& p : pixels) sheet[static_cast<size_t>(frame * display::kFrameBytes + 24 * p.y + p.x)] = static_cast<char>(p.v);
    return sheet;
}

TEST_P(QuopixFrameTransforms, MoveThePixelsOfTheFrameAsOneStepUndoneAndRedone) {
    const TransformCase& c = GetParam();
    const std::string before = sheetWith(kBefore, 2);
    const std::string after = sheetWith(c.after, 2);
    write("a.pix", before);
    // Like painting, each step is a change that quit asks about (and the
    // answer "c" cancels).
    machine.key(kKeyPgUp).key(kKeyPgUp).key(c.key).key('q').key('c').key('a').text("t.pix").key(kKeyEnter);
    machine.key(display::kKeyCtrlZ).key('q').key('c').key('a').text("u.pix").key(kKeyEnter);
    machine.key(display::kKeyCtrlY).key('q').key('c').key('a').text("r.pix").key(kKeyEnter);
    machine.key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(read("t.pix"), after);
    EXPECT_EQ(read("u.pix"), before);
    EXPECT_EQ(read("r.pix"), after);
    std::map<std::string, int> questions;
    for (const auto& f : machine.frames())
        for (const char* name : {"a.pix", "t.pix", "u.pix", "r.pix"}) questions[name] += showsQuestion(f, name);
    EXPECT_EQ(questions, (std::map<std::string, int>{{"a.pix", 1}, {"r.pix", 0}, {"t.pix", 1}, {"u.pix", 1}}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QuopixFrameTransforms,
    ::testing::Values(TransformCase{"HMirrorsLeftToRight", 'h', {{23, 0, 40}, {18, 3, 41}, {0, 13, 42}}},
                      TransformCase{"UpperH", 'H', {{23, 0, 40}, {18, 3, 41}, {0, 13, 42}}},
                      TransformCase{"UTurnsUpsideDown", 'u', {{0, 13, 40}, {5, 10, 41}, {23, 0, 42}}},
                      TransformCase{"UpperU", 'U', {{0, 13, 40}, {5, 10, 41}, {23, 0, 42}}},
                      TransformCase{"LeftWrapsToTheRightEdge", display::kKeyLeft, {{23, 0, 40}, {4, 3, 41}, {22, 13, 42}}},
                      TransformCase{"RightWrapsToTheLeftEdge", display::kKeyRight, {{1, 0, 40}, {6, 3, 41}, {0, 13, 42}}},
                      TransformCase{"UpWrapsToTheBottom", display::kKeyUp, {{0, 13, 40}, {5, 2, 41}, {23, 12, 42}}},
                      TransformCase{"DownWrapsToTheTop", display::kKeyDown, {{0, 1, 40}, {5, 4, 41}, {23, 0, 42}}}),
    testsupport::NamedCase{});

TEST_F(QuopixFrameTransforms, AFrameTheyDoNotChangeIsNoStepNoChangeAndNoPicture) {
    // An empty frame, and a frame the same both ways round.
    std::string sheet(display::kSheetBytes, '\0');
    for (int y = 0; y < 14; ++y) sheet[static_cast<size_t>(display::kFrameBytes + 24 * y + 11)] = sheet[static_cast<size_t>(display::kFrameBytes + 24 * y + 12)] = 9;
    write("a.pix", sheet);
    machine.key('h').key('u').key(display::kKeyLeft).key(kKeyPgUp).key('h').key(display::kKeyCtrlZ).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(presented(), 2u) << "start, the next sprite; quit did not ask";
}

TEST_F(QuopixFrameTransforms, AMoveDuringAStrokeIsAStepOfItsOwn) {
    write("a.pix", sheetWith(kBefore, 0));
    // Paint (1, 1) with the button held, move the frame right, paint on.
    machine.move(zoomX(1), zoomY(1)).press(kLeft).key(display::kKeyRight).move(zoomX(9), zoomY(9)).release(kLeft);
    machine.key(display::kKeyCtrlZ).key('a').text("stroke.pix").key(kKeyEnter);
    machine.key(display::kKeyCtrlZ).key('a').text("moved.pix").key(kKeyEnter).key('q').key('n');
    EXPECT_EQ(run({"a.pix"}), 0);
    std::vector<Pixel> painted = kBefore;
    painted.push_back({1, 1, 31});
    std::vector<Pixel> moved;
    for (const Pixel& p : painted) moved.push_back({(p.x + 1) % 24, p.y, p.v});
    EXPECT_EQ(read("stroke.pix"), sheetWith(moved, 0)) << "the stroke's second pixel undone alone";
    EXPECT_EQ(read("moved.pix"), sheetWith(painted, 0)) << "then the move";
}

}  // namespace
}  // namespace quopixtest
