// Painting and picking colours with the mouse, through whole runs: what the
// swatches show and what the saved sheet holds.
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "spriteedit/sprite_mouse.h"
#include "tests/spriteedit/quopix_session.h"
#include "tests/support/case_name.h"

namespace quopixtest {
namespace {

using QuopixMouse = QuopixSession;

// A sheet whose frame 0 starts with these pixels (row 0 from the left) and
// is `fill` elsewhere; other frames are empty.
std::string sheetWithPixels(std::vector<uint8_t> pixels, uint8_t fill = 0) {
    // Frame 0 is filled with `fill` and the remaining frames stay 0. The pixels then overwrite
    // offsets from 0 up. Frames are 24 bytes per row, so up to 24 values fill row 0.
    std::string sheet(display::kSheetBytes, '\0');
    std::fill(sheet.begin(), sheet.begin() + display::kFrameBytes, static_cast<char>(fill));
    for (size_t i = 0; i < pixels.size(); ++i) sheet[i] = static_cast<char>(pixels[i]);
    return sheet;
}

// The swatches are read from the screen picture, at (200, 164) for the left button and (248, 164)
// for the right.
uint8_t leftSwatch(const pc::RecordedFrame& f) { return pixelOf(f, 200, 164); }
uint8_t rightSwatch(const pc::RecordedFrame& f) { return pixelOf(f, 248, 164); }

TEST(QuopixColorGroup, ShadeZeroJoinsTheRampBefore) {
    struct Case {
        int v, group;
    } cases[] = {{0, 0}, {1, 1}, {31, 1}, {32, 1}, {33, 2}, {63, 2}, {64, 2}, {65, 3}, {224, 7}, {225, 8}, {255, 8}};
    for (const auto& c : cases) EXPECT_EQ(spriteedit::colorGroup(c.v), c.group) << c.v;
}

// ---- Driver units --------------------------------------------------------------

struct DriverPress {
    // The column on screen is x / 2. So 590 and 591 both give column 295, and 592 gives column
    // 296.
    int16_t x, y;    // as the driver reports them, x in 640 units
    int leftColor;  // after the press
    int pixel;       // frame 0's byte 23 (pixel (23, 0)) after the press
};

std::string driverPressName(const ::testing::TestParamInfo<DriverPress>& c) {
    return testsupport::pointName(c.param.x, c.param.y);
}

class QuopixDriverUnits : public ::testing::TestWithParam<DriverPress> {};

TEST_P(QuopixDriverUnits, BothUnitsOfAColumnActOnIt) {
    const DriverPress& c = GetParam();
    pc::HeadlessBackend machine;
    pc::useBackend(&machine);
    auto doc = std::make_unique<spriteedit::SpriteDocument>();
    spriteedit::MouseMemory memory;
    // A press count of 1 on button 0, the left button, at the driver's position is what a single
    // handleMouse call acts on.
    pc::machine().mouse.presses[0] = pc::ButtonCounter{1, c.x, c.y};
    spriteedit::handleMouse(*doc, memory);
    // Column 295, row 7 lies in palette cell (295 - 200) / 12 = 7 of row 7 / 5 = 1, which is cell
    // 15. Column 296 is off the palette, so the left colour keeps its starting 31.
    EXPECT_EQ(doc->leftColor, c.leftColor);
    // Column 95, row 3 is magnified pixel (95 / 4, 3 / 4) = (23, 0), which is byte 23. It gets the
    // left colour 31. Column 96 is off the frame.
    EXPECT_EQ(doc->frames[23], c.pixel);
    pc::useBackend(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Presses, QuopixDriverUnits,
                         ::testing::Values(DriverPress{590, 7, 15, 0}, DriverPress{591, 7, 15, 0},  // column 295
                                           DriverPress{592, 7, 31, 0},                            // 296: off
                                           DriverPress{190, 3, 31, 31}, DriverPress{191, 3, 31, 31},  // 95
                                           DriverPress{192, 3, 31, 0}),                                // 96: off
                         driverPressName);

// ---- Palette grid ------------------------------------------------------------

struct PaletteClick {
    int x, y, button;
    int color;  // -1: nothing happens
};

std::string paletteClickName(const ::testing::TestParamInfo<PaletteClick>& c) {
    return testsupport::pointName(c.param.x, c.param.y) + (c.param.button == kLeft ? "_left" : "_right");
}

class QuopixPaletteGrid : public QuopixSession, public ::testing::WithParamInterface<PaletteClick> {};

TEST_P(QuopixPaletteGrid, ClickSetsTheButtonsColorToTheCellUnderIt) {
    const PaletteClick& c = GetParam();
    machine.click(c.x, c.y, c.button).key('q');
    EXPECT_EQ(run(), 0);
    // A click that hits nothing draws nothing beyond the start picture.
    if (c.color < 0) {
        EXPECT_EQ(presented(), 1u) << "no redraw";
        return;
    }
    ASSERT_EQ(presented(), 2u);
    EXPECT_EQ(c.button == kLeft ? leftSwatch(last()) : rightSwatch(last()), c.color);
    // The left button starts at 31 and the right at 0.
    EXPECT_EQ(c.button == kLeft ? rightSwatch(last()) : leftSwatch(last()), c.button == kLeft ? 0 : 31)
        << "the other button keeps its colour";
}

// Cells are 12 by 5 screen pixels from x 200, and cell = 8 * (y / 5) + (x - 200) / 12. For
// example, (224, 10) gives 8 * 2 + 2 = 18, and (211, 9) gives 8. Points at x 296 or more, y 160 or
// x 199 are off the grid.
INSTANTIATE_TEST_SUITE_P(
    Cells, QuopixPaletteGrid,
    ::testing::Values(PaletteClick{212, 5, kLeft, 9}, PaletteClick{223, 5, kLeft, 9}, PaletteClick{212, 9, kLeft, 9},
                      PaletteClick{223, 9, kRight, 9}, PaletteClick{211, 9, kLeft, 8},
                      PaletteClick{224, 10, kLeft, 18}, PaletteClick{200, 0, kRight, 0},
                      PaletteClick{295, 159, kLeft, 255}, PaletteClick{296, 5, kLeft, -1},
                      PaletteClick{319, 5, kLeft, -1}, PaletteClick{212, 160, kLeft, -1},
                      PaletteClick{250, 165, kLeft, -1},  // the swatches do not react
                      PaletteClick{199, 5, kRight, -1}),
    paletteClickName);

// ---- Painting ------------------------------------------------------------------

TEST_F(QuopixMouse, LeftPaintsBrightGreyRightErasesAndTheGapsBelongToTheBlockBefore) {
    write("a.pix", sheetWithPixels({}, 50));
    // (3, 3) is the gap after pixel (0, 0); (95, 55) the corner of pixel
    // (23, 13), 55 being the frame strip's top row; x 96 and y 56 lie off
    // the magnified frame.
    machine.click(3, 3).click(9, 1, kRight).click(95, 55).click(96, 1).click(1, 56, kRight).key('s').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    const std::string saved = read("a.pix");
    EXPECT_EQ(byteAt(saved, 0, 0, 0), 31);
    EXPECT_EQ(byteAt(saved, 0, 2, 0), 0);
    EXPECT_EQ(byteAt(saved, 0, 23, 13), 31);
    int untouched = 0;
    for (int i = 0; i < display::kFrameBytes; ++i) untouched += saved[i] == 50;
    // Only those three bytes of frame 0 differ from the fill.
    EXPECT_EQ(untouched, display::kFrameBytes - 3);
}

TEST_F(QuopixMouse, PaintingAPixelWithItsOwnValueIsNoChange) {
    write("a.pix", sheetWithPixels({31}));
    // Pixel (0, 0) already holds the left colour 31, and pixel (5, 5) holds the right colour 0.
    machine.click(zoomX(0), zoomY(0)).click(zoomX(5), zoomY(5), kRight).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(presented(), 1u) << "no redraw, and quit did not ask";
}

TEST_F(QuopixMouse, MovingWithoutAButtonHeldNeverRedraws) {
    // The moves cross the frame, the palette and the swatches, but with no button held none of
    // them may draw.
    machine.move(10, 10).move(50, 30).move(250, 80).move(210, 5).move(300, 190).key('q');
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(presented(), 1u);
}

TEST_F(QuopixMouse, ADragPaintsEveryPixelOnTheWayBetweenTwoMovesSeen) {
    write("a.pix", sheetWithPixels({}, 50));
    // Held from (0, 0) over (1, 0) and (2, 0), then a jump to (6, 0):
    // (3, 0) .. (5, 0) are on the way. Released, the move to (8, 0) paints
    // nothing.
    machine.move(zoomX(0), zoomY(0)).press(kLeft);
    machine.move(zoomX(1), zoomY(0)).move(zoomX(2), zoomY(0)).move(zoomX(6), zoomY(0)).release(kLeft);
    machine.move(zoomX(8), zoomY(0)).key('s').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    const std::string saved = read("a.pix");
    // Pixels 0 to 6 are painted by the press, the moves and the line filled in between. Pixels 7
    // and 8 were reached only after the release.
    const uint8_t expected[] = {31, 31, 31, 31, 31, 31, 31, 50, 50};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(byteAt(saved, 0, k, 0), expected[k]) << "pixel " << k;
}

TEST_F(QuopixMouse, ClickUndoAndAClickOnTheSamePixelPaintsItAgain) {
    write("a.pix", sheetWithPixels({}, 50));
    // The click paints (4, 2) to 31, and Ctrl+Z puts back the fill of 50.
    machine.click(zoomX(4), zoomY(2)).key(display::kKeyCtrlZ);
    // This check runs at this point in the script, between the undo and the second click.
    machine.then([this] { EXPECT_EQ(pixelOf(last(), zoomX(4), zoomY(2)), 50) << "undone"; });
    machine.click(zoomX(4), zoomY(2)).key('s').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    // The second click on the very same pixel must write 31 again after the undo.
    EXPECT_EQ(byteAt(read("a.pix"), 0, 4, 2), 31);
}

// A hand that crosses the frame faster than the editor looks: four moves
// from the left edge to the right one still paint every pixel between.
struct FastStroke {
    std::string name;
    int fromX, fromY;
    // Each pair is (column, row) of a magnified pixel, turned into a screen point with zoomX and
    // zoomY.
    std::vector<std::pair<int, int>> moves;  // magnified pixels
};

class QuopixFastStroke : public QuopixSession, public ::testing::WithParamInterface<FastStroke> {};

TEST_P(QuopixFastStroke, PaintsTheWholeLineAsOneStep) {
    const FastStroke& c = GetParam();
    write("a.pix", sheetWithPixels({}, 50));
    machine.move(zoomX(c.fromX), zoomY(c.fromY)).press(kLeft);
    for (auto [k, r] : c.moves) machine.move(zoomX(k), zoomY(r));
    machine.release(kLeft).key('s');
    // The stroke is one step: one Ctrl+Z takes all of it back.
    machine.key(display::kKeyCtrlZ).key('a').text("b.pix").key(kKeyEnter).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    const std::string saved = read("a.pix");
    // Every column of the frame has one painted pixel, each next to the one
    // before it: a line without gaps from the left edge to the right one.
    int previousRow = -1;
    for (int k = 0; k < display::kFrameWidth; ++k) {
        int painted = 0, row = -1;
        for (int r = 0; r < display::kFrameHeight; ++r)
            if (byteAt(saved, 0, k, r) == 31) ++painted, row = r;
        EXPECT_EQ(painted, 1) << "column " << k;
        // A column with no painted pixel has already failed above, and it resets the neighbour
        // check.
        if (previousRow >= 0 && row >= 0) {
            EXPECT_LE(std::abs(row - previousRow), 1) << "column " << k;
        }
        previousRow = row;
    }
    EXPECT_EQ(read("b.pix"), sheetWithPixels({}, 50));
}

// Each stroke runs from column 0 to 23 or back in four moves, with jumps of up to seven columns.
INSTANTIATE_TEST_SUITE_P(Strokes, QuopixFastStroke,
                         ::testing::Values(FastStroke{"across_a_row", 0, 6, {{7, 6}, {14, 6}, {20, 6}, {23, 6}}},
                                           FastStroke{"corner_to_corner", 0, 0, {{6, 3}, {12, 7}, {18, 10}, {23, 13}}},
                                           FastStroke{"back_and_up", 23, 13, {{17, 11}, {11, 7}, {5, 3}, {0, 0}}}),
                         testsupport::NamedCase{});

TEST_F(QuopixMouse, AStrokeThatLeavesTheFramePaintsUpToItsEdge) {
    write("a.pix", sheetWithPixels({}, 50));
    // From pixel (18, 4) one move far right, off the frame, and back in at
    // (20, 9) with another: the pixels between on the frame are painted.
    machine.move(zoomX(18), zoomY(4)).press(kLeft).move(150, zoomY(4)).move(zoomX(20), zoomY(9)).release(kLeft);
    machine.key('s').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    const std::string saved = read("a.pix");
    // The way out, from column 18 to the frame's right edge along row 4, is painted.
    for (int k = 18; k < display::kFrameWidth; ++k) EXPECT_EQ(byteAt(saved, 0, k, 4), 31) << k;
    EXPECT_EQ(byteAt(saved, 0, 20, 9), 31);
}

TEST_F(QuopixMouse, AFastChangeColorStrokeActsOnEachPixelByTheModesRule) {
    // Row 0 alternates 45 (the right colour's group) and 20 (another).
    std::vector<uint8_t> row;
    for (int k = 0; k < display::kFrameWidth; ++k) row.push_back(k % 2 ? 20 : 45);
    write("a.pix", sheetWithPixels(row, 7));
    // Left becomes 100 (group 4, base 96) and right becomes 40 (group 2). The space selects the
    // changing mode.
    machine.click(paletteX(100), paletteY(100)).click(paletteX(40), paletteY(40), kRight).key(' ');
    machine.move(zoomX(0), zoomY(0)).press(kLeft).move(zoomX(12), zoomY(0)).move(zoomX(23), zoomY(0)).release(kLeft);
    machine.key('s').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    const std::string saved = read("a.pix");
    // A 45 in the right colour's group keeps its offset 13 from base 32 and moves to 96 + 13 =
    // 109. A 20 lies in group 1 and stays.
    for (int k = 0; k < display::kFrameWidth; ++k) EXPECT_EQ(byteAt(saved, 0, k, 0), k % 2 ? 20 : 109) << k;
}

TEST_F(QuopixMouse, AGetColorDragTakesTheColorUnderThePointerAndPaintsNothing) {
    // Pixel 5 of row 0 holds 77; the drag passes over it to pixel 9 (99).
    const std::string sheet = sheetWithPixels({1, 2, 3, 4, 5, 77, 6, 7, 8, 99});
    write("a.pix", sheet);
    // Two spaces select the picking mode.
    machine.key(' ').key(' ');
    machine.move(zoomX(0), zoomY(0)).press(kLeft).move(zoomX(9), zoomY(0)).release(kLeft).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    // The colour under the pointer at the release, pixel 9, is the one the left button ends with.
    EXPECT_EQ(leftSwatch(last()), 99);
    EXPECT_EQ(read("a.pix"), sheet);
}

TEST_F(QuopixMouse, ARightDragUsesTheRightColor) {
    write("a.pix", sheetWithPixels({}, 50));
    machine.move(zoomX(0), zoomY(1)).press(kRight).move(zoomX(1), zoomY(1)).release(kRight).key('s').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    // The right colour is still its starting 0, so both pixels under the drag are erased.
    EXPECT_EQ(byteAt(read("a.pix"), 0, 0, 1), 0);
    EXPECT_EQ(byteAt(read("a.pix"), 0, 1, 1), 0);
}

TEST_F(QuopixMouse, APressElsewhereThenDraggedOntoThePaletteActsThere) {
    // (150, 150) is on neither the frame nor the palette, yet the held button acts once the drag
    // reaches palette cell 9.
    machine.move(150, 150).press(kLeft).move(151, 150).move(paletteX(9), paletteY(9)).release(kLeft).key('q');
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(presented(), 2u);
    EXPECT_EQ(leftSwatch(last()), 9);
}

TEST_F(QuopixMouse, APressIsSeenByTheDriversCountAlsoWhereTheLastOneWas) {
    write("a.pix", sheetWithPixels({}, 50));
    // A first press at (0, 0) paints pixel (0, 0). Then left paints (4, 0),
    // right erases it, and a second left press at exactly the same place,
    // the pointer not moved, paints it again.
    machine.move(0, 0).press(kLeft).release(kLeft);
    // The final left press is at the point where the right press was, with no move in between.
    machine.click(zoomX(4), zoomY(0)).press(kRight).release(kRight).press(kLeft).release(kLeft);
    machine.key('s').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(byteAt(read("a.pix"), 0, 4, 0), 31);
    EXPECT_EQ(byteAt(read("a.pix"), 0, 0, 0), 31);
}

TEST_F(QuopixMouse, OfTwoPressesBetweenTwoCallsOnlyTheLeftOneActs) {
    write("a.pix", sheetWithPixels({}, 50));
    machine.move(zoomX(3), zoomY(3));
    // Both presses come before the editor's next look, so only the left one, at (3, 3), acts.
    machine.gap(0).press(kLeft).move(zoomX(7), zoomY(3)).press(kRight);
    machine.gap(20).release(kLeft).release(kRight).move(zoomX(9), zoomY(9)).key('s').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    const std::string saved = read("a.pix");
    EXPECT_EQ(byteAt(saved, 0, 3, 3), 31);
    EXPECT_EQ(byteAt(saved, 0, 7, 3), 50) << "the right press is never carried out";
}

TEST_F(QuopixMouse, PaintsTheCurrentFrameOfTheCurrentSprite) {
    // PgDn goes to the last sprite at frame 111, and '-' wraps to its last frame, 118. With no
    // file given, 's' asks for a name.
    machine.key(kKeyPgDn).key('-').click(zoomX(0), zoomY(0)).key('s').text("a.pix").key(kKeyEnter).key('q');
    EXPECT_EQ(run(), 0);
    const std::string saved = read("a.pix");
    EXPECT_EQ(byteAt(saved, 118, 0, 0), 31);
    // Only one byte of the whole sheet is not zero.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\0'), display::kSheetBytes - 1);
}

// ---- Colour modes ----------------------------------------------------------------

struct ChangeColorCase {
    // When right is 0 no click is made and the right button keeps its starting 0.
    int left, right;  // the colours; 0 for right is the colour it starts with
    uint8_t pixel;
    int button;
    uint8_t after;
};

std::string changeColorName(const ::testing::TestParamInfo<ChangeColorCase>& c) {
    const ChangeColorCase& k = c.param;
    return "left" + std::to_string(k.left) + (k.right != 0 ? "_right" + std::to_string(k.right) : "") + "_pixel" +
           std::to_string(k.pixel) + (k.button == kLeft ? "_leftClick" : "_rightClick");
}

class QuopixChangeColorMode : public QuopixSession, public ::testing::WithParamInterface<ChangeColorCase> {};

TEST_P(QuopixChangeColorMode, MovesPixelsOfTheOtherColorsGroupToTheButtonsRamp) {
    const ChangeColorCase& c = GetParam();
    write("a.pix", sheetWithPixels({c.pixel}, 7));
    machine.click(paletteX(c.left), paletteY(c.left), kLeft);
    if (c.right != 0) machine.click(paletteX(c.right), paletteY(c.right), kRight);
    machine.key(' ').click(zoomX(0), zoomY(0), c.button).key('s').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(byteAt(read("a.pix"), 0, 0, 0), c.after);
    // The fill of pixel (1, 0) shows that the click changed only the pixel under it.
    EXPECT_EQ(byteAt(read("a.pix"), 0, 1, 0), 7);
}

// The base of group g is 32 * (g - 1), and a pixel in the other button's group keeps its offset
// from its base. For example, right-clicking 100 with right 40 gives 32 + (100 - 96) = 36. Pixel
// 50 with right 64 gives 96 + 18 = 114. Pixel 0 with right 0 moves to 96, while pixel 5 is in
// another group and stays.
INSTANTIATE_TEST_SUITE_P(Cases, QuopixChangeColorMode,
                         ::testing::Values(ChangeColorCase{100, 40, 45, kLeft, 109},    // 96 + 13
                                           ChangeColorCase{100, 40, 20, kLeft, 20},     // other ramp
                                           ChangeColorCase{100, 40, 100, kRight, 36},   // 32 + 4
                                           ChangeColorCase{100, 64, 50, kLeft, 114},    // 64 joins ramp 1
                                           ChangeColorCase{100, 0, 0, kLeft, 96},       // only transparent
                                           ChangeColorCase{100, 0, 5, kLeft, 5},        //
                                           ChangeColorCase{31, 0, 0, kLeft, 0},         // ramp 0: stays 0
                                           ChangeColorCase{200, 100, 97, kLeft, 193}),  // 192 + 1
                         changeColorName);

TEST_F(QuopixMouse, ChangeColorOnAPixelItLeavesAloneIsNoChange) {
    write("a.pix", sheetWithPixels({20}));
    machine.click(paletteX(100), paletteY(100)).click(paletteX(40), paletteY(40), kRight);
    machine.key(' ').click(zoomX(0), zoomY(0)).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    // 20 is in group 1, not the right colour's group 2, so the click draws nothing and marks
    // nothing changed.
    EXPECT_EQ(presented(), 4u) << "start, two colours, mode; quit did not ask";
}

TEST_F(QuopixMouse, GetColorOnATransparentPixelTakesZeroAndRedrawsButChangesNothing) {
    write("a.pix", sheetWithPixels({0, 77}));
    machine.key(' ').key(' ').click(zoomX(0), zoomY(0)).click(zoomX(1), zoomY(0), kRight).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    // The pictures are the start, two spaces and two picks.
    ASSERT_EQ(presented(), 5u) << "each pick redraws; quit did not ask";
    EXPECT_EQ(leftSwatch(frame(3)), 0);
    EXPECT_EQ(rightSwatch(frame(4)), 77);
    EXPECT_EQ(read("a.pix"), sheetWithPixels({0, 77}));
}

TEST_F(QuopixMouse, APickedColorPaintsInPaintMode) {
    write("a.pix", sheetWithPixels({0, 77}));
    // The third space returns to painting, and the left colour is now the picked 77.
    machine.key(' ').key(' ').click(zoomX(1), zoomY(0)).key(' ').click(zoomX(5), zoomY(5)).key('s').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(byteAt(read("a.pix"), 0, 5, 5), 77);
}

}  // namespace
}  // namespace quopixtest
