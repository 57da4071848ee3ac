// What the editor screen shows, as pictures and pixel by pixel.
#include "tests/spriteedit/quopix_session.h"

namespace quopixtest {
namespace {

using QuopixEditorScreen = QuopixSession;

// compareWithGolden returns an empty string when the frame matches the stored picture, and
// otherwise a description that becomes the failure message; EXPECT lets the test go on after a
// mismatch.
void expectGolden(const pc::RecordedFrame& frame, const std::string& name) {
    const std::string difference = testsupport::compareWithGolden(frame, name);
    EXPECT_TRUE(difference.empty()) << difference;
}

// The test is skipped when the source tree has no shipped sheet. It is copied into the working
// folder so that run gets a plain name, and the 'q' queued before the run ends the session after
// exactly one presented frame.
TEST_F(QuopixEditorScreen, StartScreenWithTheShippedSheet) {
    const std::filesystem::path shipped = std::filesystem::path(QUOBBLE_SOURCE_DIR) / "content" / "default.pix";
    if (!std::filesystem::exists(shipped)) GTEST_SKIP() << "no shipped sheet at " << shipped;
    std::filesystem::copy_file(shipped, "default.pix");
    machine.key('q');
    EXPECT_EQ(run({"default.pix"}), 0);
    ASSERT_EQ(presented(), 1u);
    expectGolden(frame(0), "quopix_start_default");
}

TEST_F(QuopixEditorScreen, EightFrameSpriteAtItsLastFrame) {
    write("bars.pix", makeSheet(framedBar));
    for (int i = 0; i < 33; ++i) machine.key(kKeyPgUp);
    for (int i = 0; i < 7; ++i) machine.key('+');
    machine.key('q');
    EXPECT_EQ(run({"bars.pix"}), 0);
    // The key presses bring the editor to where the strip shows frames 51 to 58, as the loop below
    // checks. Each strip slot is 24 pixels wide plus one empty column, so slot i starts at x 25*i.
    // Its pixel (x, y) is byte (51+i)*kFrameBytes + 24*y + x of the sheet.
    expectGolden(last(), "quopix_eight_frames_last");

    // The strip holds frames 51..58 at 1:1, one empty column between them;
    // the last ends at x 198.
    for (int i = 0; i < 8; ++i)
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(pixelOf(last(), 25 * i + x, 55 + y),
                          framedBar(static_cast<size_t>(51 + i) * display::kFrameBytes + 24 * y + x))
                    << "strip frame " << i << " at " << x << "," << y;
    // Frame 58's last column is 25*7+23 = 198, so column 199 across the strip's 14 rows (55 to 68)
    // must stay empty.
    for (int y = 55; y < 69; ++y) EXPECT_EQ(pixelOf(last(), 199, y), 0);
}

// With no file argument the run starts on a one-frame sprite. The counter's area, x 216 to 319 on
// rows 190 to 197, must stay blank, while the first 96 columns (12 characters of 8 pixels) must
// hold some pixels in colour 31.
TEST_F(QuopixEditorScreen, ASpriteOfOneFrameShowsNoCounter) {
    machine.key('q');
    EXPECT_EQ(run(), 0);
    int counterPixels = 0, namePixels = 0;
    for (int y = 190; y < 198; ++y) {
        for (int x = 216; x < 320; ++x) counterPixels += pixelOf(last(), x, y) != 0;
        for (int x = 0; x < 8 * 12; ++x) namePixels += pixelOf(last(), x, y) == 31;  // "Menu Pointer"
    }
    EXPECT_EQ(counterPixels, 0);
    EXPECT_GT(namePixels, 0);
}

// The magnified area is 96 by 56, 4 screen pixels per sprite pixel. An empty frame draws only a
// colour-31 dot at offset (1,1) of each cell. For example, x 5 and y 9 both give 1 mod 4, so that
// pixel is 31.
TEST_F(QuopixEditorScreen, AnEmptyFrameShowsDotsMagnifiedAndNothingInTheStrip) {
    machine.key('q');
    EXPECT_EQ(run(), 0);
    const auto& f = last();
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(pixelOf(f, x, y), (x % 4 == 1 && y % 4 == 1) ? 31 : 0) << x << "," << y;
    for (int y = 56; y < 69; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(pixelOf(f, x, y), 0) << x << "," << y;
    // The whole palette, the swatches (left 31, right 0) and the empty rows
    // between them.
    for (int p = 0; p < 256; ++p) EXPECT_EQ(pixelOf(f, paletteX(p), paletteY(p)), p);
    // Swatches occupy rows 164 to 168 between x 200 and 295: colour 31 left of x 248 and 0 from
    // there on. Rows 160 to 163 and row 169 are blank.
    for (int x = 200; x < 296; ++x) {
        for (int y = 160; y < 164; ++y) EXPECT_EQ(pixelOf(f, x, y), 0);
        for (int y = 164; y < 169; ++y) EXPECT_EQ(pixelOf(f, x, y), x < 248 ? 31 : 0);
        EXPECT_EQ(pixelOf(f, x, 169), 0);
    }
    // Everything right of x 295, above the bottom text row at y 190, is empty.
    for (int y = 0; y < 190; ++y)
        for (int x = 296; x < 320; ++x) ASSERT_EQ(pixelOf(f, x, y), 0) << x << "," << y;
}

// The first click picks palette entry 32 and the second paints sprite pixel (4,2). 'n' declines
// the question that quitting with changes asks. frame(2) is the third presented picture, the one
// after both clicks.
TEST_F(QuopixEditorScreen, ShadeZeroPaintedInTheEditorIsAFilledBlock) {
    machine.click(paletteX(32), paletteY(32)).click(zoomX(4), zoomY(2)).key('q').key('n');
    EXPECT_EQ(run(), 0);
    const auto& painted = frame(2);
    for (int y = 8; y < 12; ++y)
        for (int x = 16; x < 20; ++x)
            EXPECT_EQ(pixelOf(painted, x, y), (x < 19 && y < 11) ? 32 : 0) << x << "," << y;
    // The same pixel in the strip sits at (4, 55+2).
    EXPECT_EQ(pixelOf(painted, 4, 57), 32) << "in the strip too";
}

// Twenty letters plus ".pix" make 24 characters, the longest name the fields hold. The sheet is
// all zero bytes, and the click leaves unsaved changes so that 'q' asks the question.
TEST_F(QuopixEditorScreen, TheConfirmationForTheLongestNameStopsAtTheScreensEdge) {
    const std::string name = "abcdefghijklmnopqrst.pix";
    write(name, std::string(display::kSheetBytes, '\0'));
    machine.click(zoomX(10), zoomY(10)).key('q').key('n');
    EXPECT_EQ(run({name}), 0);
    // The three frames are the start, the frame after the click, and the question.
    ASSERT_EQ(presented(), 3u);
    const auto& question = frame(2);
    EXPECT_TRUE(showsQuestion(question, name));
    // Past x 319 the box would have run on into the start of the next rows.
    const auto& before = frame(1);
    // The question frame's left 20 columns on rows 20 to 28 must equal the previous frame, so none
    // of the box was drawn there.
    for (int y = 20; y < 29; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(pixelOf(question, x, y), pixelOf(before, x, y)) << x << "," << y;
}

}  // namespace
}  // namespace quopixtest
