// The keyboard commands: moving between sprites and frames, the frame
// clipboard, the colour mode, the help box and redrawing.
#include "tests/spriteedit/quopix_session.h"

namespace quopixtest {
namespace {

using QuopixKeyboard = QuopixSession;

// Every frame different from every other, no byte lost to the load rule.
uint8_t patternByte(size_t i) {
    // Each byte depends on its frame and on its offset within the frame. The frame * 7 term shifts
    // the sequence for each frame, so neighbouring frames differ. The % 31 + 1 keeps every value
    // in 1..31 and never 0. For example, offset 0 of frame 0 gives 1 and offset 0 of frame 1 gives
    // 8.
    const size_t frame = i / display::kFrameBytes;
    return static_cast<uint8_t>((frame * 7 + i % display::kFrameBytes) % 31 + 1);
}
// Built once before any test runs, it covers the whole sheet, because makeSheet defaults to
// display::kSheetBytes.
const std::string kPattern = makeSheet(patternByte);

// Frame k occupies bytes k * kFrameBytes up to (k + 1) * kFrameBytes of the sheet. substr throws
// if k starts past the end.
std::string frameOf(const std::string& sheet, int k) {
    return sheet.substr(static_cast<size_t>(k) * display::kFrameBytes, display::kFrameBytes);
}

TEST_F(QuopixKeyboard, CopyThenNextSpriteThenPasteCopiesTheFrameWithoutMarkingAChange) {
    write("a.pix", kPattern);
    // Copy draws nothing, so the three pictures are the start, the PgUp to sprite 1 and the paste
    // into its frame, which is frame 1.
    machine.key('c').key(kKeyPgUp).key('p').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(presented(), 3u) << "quit did not ask: a paste is no change to save";
    // The pasted frame is what the editor shows for sprite 1.
    EXPECT_EQ(pixelOf(last(), zoomX(0), zoomY(0)), patternByte(0));
    // Nothing was saved, so the file on disk must still hold the loaded pattern.
    EXPECT_EQ(read("a.pix"), kPattern);
}

// Where the current frame is after some keys: the frame a paste of frame 0
// (copied at the start) lands in.
struct Navigation {
    const char* name;
    std::vector<int> keys;
    // The index in the whole sheet, not within the sprite.
    int frame;
};

class QuopixFrameAndSpriteKeys : public QuopixSession, public ::testing::WithParamInterface<Navigation> {};

// Gives `times` copies of `key` followed by `then`. For example, repeat(kKeyPgUp, 17, {'+'}) gives
// seventeen PgUps and then '+'.
std::vector<int> repeat(int key, int times, std::vector<int> then = {}) {
    std::vector<int> keys(static_cast<size_t>(times), key);
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
}

TEST_P(QuopixFrameAndSpriteKeys, WrapAroundAndStartSpritesAtTheirFirstFrame) {
    const Navigation& c = GetParam();
    write("a.pix", kPattern);
    // The copy is taken at the start, when the editor is on frame 0.
    machine.gap(5).key('c');
    for (int k : c.keys) machine.key(k);
    // Saving puts the pasted frame into the file, so the test can read back where it landed.
    machine.key('p').key('s').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    const std::string saved = read("a.pix");
    // Exactly one frame must equal frame 0 and every other frame must keep its own bytes. Because
    // every pattern frame differs, a paste into the wrong frame fails at two places.
    for (int k = 0; k < display::kFrameCount; ++k) {
        if (k == c.frame)
            EXPECT_EQ(frameOf(saved, k), frameOf(kPattern, 0)) << "frame " << k;
        else
            EXPECT_EQ(frameOf(saved, k), frameOf(kPattern, k)) << "frame " << k;
    }
}

// The data imply that the last sprite starts at frame 111 and has eight frames, 111 to 118, and
// that the one before it starts at 103. Sprite 1 is the single frame 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, QuopixFrameAndSpriteKeys,
    ::testing::Values(
        Navigation{"PgDnOnTheFirstSpriteWrapsToTheLast", {kKeyPgDn}, 111},
        Navigation{"PgDnTwiceReachesTheOneBeforeTheLast", {kKeyPgDn, kKeyPgDn}, 103},
        Navigation{"PgUpPastTheLastSpriteWrapsToTheFirst", repeat(kKeyPgUp, 44), 1},
        // Sprite 17 has two frames: 17, 18.
        Navigation{"PgUpStartsASpriteAtItsFirstFrame", repeat(kKeyPgUp, 17), 17},
        Navigation{"PlusGoesToTheNextFrame", repeat(kKeyPgUp, 17, {'+'}), 18},
        Navigation{"PlusWrapsWithinTheSprite", repeat(kKeyPgUp, 17, {'+', '+', '+'}), 18},
        // Sprite 18 has three frames: 19, 20, 21.
        Navigation{"MinusOnTheFirstFrameWrapsToTheLast", repeat(kKeyPgUp, 18, {'-'}), 21},
        Navigation{"PlusTwiceReachesTheThirdFrame", repeat(kKeyPgUp, 18, {'+', '+'}), 21},
        Navigation{"MinusWrapsWithinTheSprite", repeat(kKeyPgUp, 18, {'-', '-', '-', '-'}), 21},
        Navigation{"PgUpFromALaterFrameStartsTheNextSpriteAtItsFirst", repeat(kKeyPgUp, 18, {'+', kKeyPgUp}), 22},
        Navigation{"PgDnFromALaterFrameStartsThePreviousSpriteAtItsFirst", repeat(kKeyPgUp, 18, {'+', kKeyPgDn}), 17},
        Navigation{"PlusAndMinusOnAOneFrameSpriteStay", {kKeyPgUp, '+', '-', '-'}, 1},
        Navigation{"MinusOnTheEightFrameSpriteWrapsToItsLast", {kKeyPgDn, '-'}, 118}),
    testsupport::NamedCase{});

TEST_F(QuopixKeyboard, FrameKeysOnASingleFrameSpriteStillRedraw) {
    machine.key('+').key('-');
    machine.key('q');
    EXPECT_EQ(run(), 0);
    // The three pictures are the start plus one each for '+' and '-', even though the frame stays
    // the same.
    EXPECT_EQ(presented(), 3u);
}

TEST_F(QuopixKeyboard, SpaceCyclesTheModeLine) {
    machine.key(' ').key(' ').key(' ').key('q');
    EXPECT_EQ(run(), 0);
    // The four pictures are the start plus one per space. The third space goes back to painting.
    ASSERT_EQ(presented(), 4u);
    EXPECT_TRUE(testsupport::compareWithGolden(frame(1), "quopix_mode_change").empty())
        << testsupport::compareWithGolden(frame(1), "quopix_mode_change");
    EXPECT_TRUE(testsupport::compareWithGolden(frame(2), "quopix_mode_get").empty())
        << testsupport::compareWithGolden(frame(2), "quopix_mode_get");
    EXPECT_EQ(frame(3).video, frame(0).video) << "back to painting: no mode line";
}

TEST_F(QuopixKeyboard, HelpStaysUntilTheNextRedraw) {
    machine.key('?').wait(100).move(10, 10).move(250, 100).wait(100).key(kKeyEsc).key('?').key(kKeyEnter).key('q');
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(presented(), 5u) << "start, help, Esc, help, Enter; the pointer moves drew nothing";
    EXPECT_TRUE(testsupport::compareWithGolden(frame(1), "quopix_help").empty())
        << testsupport::compareWithGolden(frame(1), "quopix_help");
    // Esc draws the plain editor again, which removes the help box. Enter does the same at the
    // last picture.
    EXPECT_EQ(frame(2).video, frame(0).video);
    EXPECT_EQ(frame(3).video, frame(1).video);
    EXPECT_EQ(frame(4).video, frame(0).video);
}

TEST_F(QuopixKeyboard, KeysOutsideTheCommandsAreIgnored) {
    machine.key('w').key(display::kKeyHome).key(display::kKeyDel).key('1').key('=').key('q');
    EXPECT_EQ(run(), 0);
    // Only the start picture appears, and 'q' quits without asking because nothing changed.
    EXPECT_EQ(presented(), 1u);
}

TEST_F(QuopixKeyboard, CopyShowsNothingAndChangesNothing) {
    write("a.pix", kPattern);
    // Copy draws no picture and marks nothing changed, so 'Q' quits without asking.
    machine.key('C').key('Q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(presented(), 1u);
}

TEST_F(QuopixKeyboard, UpperCaseLettersWorkAsLowerCase) {
    write("a.pix", kPattern);
    machine.key('C').key(kKeyPgUp).key('P').key('S').key('Q');
    EXPECT_EQ(run({"a.pix"}), 0);
    // This is the first test's paste again, but with upper-case keys and then saved, so frame 1 of
    // the file holds frame 0.
    EXPECT_EQ(frameOf(read("a.pix"), 1), frameOf(kPattern, 0));
}

}  // namespace
}  // namespace quopixtest
