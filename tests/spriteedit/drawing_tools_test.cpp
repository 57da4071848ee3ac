// The drawing tools (T), mirror painting (M) and the colour swap (X):
// which pixels each tool covers, what the colour modes do with them, the
// preview while a shape is dragged, undo, and what the screen shows. Whole
// runs with real presses, moves and releases, and the shapes and fills
// themselves.
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "spriteedit/drawing_tools.h"
#include "tests/spriteedit/quopix_session.h"
#include "tests/support/case_name.h"

namespace quopixtest {
namespace {

using display::kFrameHeight;
using display::kFrameWidth;
using spriteedit::FramePixel;
using spriteedit::Tool;
using Pixels = std::set<std::pair<int, int>>;

constexpr uint8_t kGround = 50;  // what the frames of the test sheets hold

// Frame 0 given pixel by pixel by f(x, y); the other frames kGround.
template <typename F>
std::string sheetOf(F f) {
    std::string sheet(display::kSheetBytes, static_cast<char>(kGround));
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) sheet[static_cast<size_t>(24 * y + x)] = static_cast<char>(f(x, y));
    return sheet;
}
const std::string kPlain = sheetOf([](int, int) { return kGround; });

// The pixels of frame 0 that hold `value`.
Pixels pixelsHolding(const std::string& sheet, uint8_t value) {
    Pixels result;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            if (byteAt(sheet, 0, x, y) == value) result.emplace(x, y);
    return result;
}

// Everything after frame 0.
std::string otherFrames(const std::string& sheet) { return sheet.substr(display::kFrameBytes); }

// The magnified pixel (k, r) as the picture shows it: its block's corner.
uint8_t shownPixel(const pc::RecordedFrame& f, int k, int r) { return pixelOf(f, 4 * k, 4 * r); }
// Pixel (k, r) of the current frame in the frame strip, at 1:1.
uint8_t stripPixel(const pc::RecordedFrame& f, int k, int r) { return pixelOf(f, k, 55 + r); }

class QuopixTools : public QuopixSession {
public:
    QuopixTools& key(int code) {
        machine.key(code);
        return *this;
    }
    // T pressed until the tool is chosen.
    QuopixTools& choose(Tool tool) {
        for (int i = 0; i < static_cast<int>(tool); ++i) machine.key(i % 2 ? 't' : 'T');
        return *this;
    }
    // Press on magnified pixel a, moves over `via`, release on b.
    QuopixTools& gesture(FramePixel a, FramePixel b, std::vector<FramePixel> via = {}, int button = kLeft) {
        machine.move(zoomX(a.x), zoomY(a.y)).press(button);
        for (FramePixel p : via) machine.move(zoomX(p.x), zoomY(p.y));
        machine.move(zoomX(b.x), zoomY(b.y)).release(button);
        return *this;
    }
    QuopixTools& clickOn(FramePixel p, int button = kLeft) {
        machine.click(zoomX(p.x), zoomY(p.y), button);
        return *this;
    }
protected:
    // Saves over a.pix and quits; what a.pix then holds.
    std::string runOn(const std::string& sheet) {
        write("a.pix", sheet);
        machine.key('s').key('q');
        EXPECT_EQ(run({"a.pix"}), 0);
        return read("a.pix");
    }
};

// ---- Line --------------------------------------------------------------------

// Lines from pixel (10, 6): the rule's pixels where it leaves no choice (no
// step lies half way between two pixels).
struct LineCase {
    std::string name;
    FramePixel to;
    Pixels pixels;
};

// The pixels of a line of `steps` steps from (10, 6) whose step i moves
// along the longer axis by sx or sy and across it by the given offsets.
Pixels octantLine(bool steep, int sx, int sy, std::vector<int> across) {
    Pixels p;
    for (int i = 0; i < static_cast<int>(across.size()); ++i) {
        if (steep)
            p.emplace(10 + sx * across[static_cast<size_t>(i)], 6 + sy * i);
        else
            p.emplace(10 + sx * i, 6 + sy * across[static_cast<size_t>(i)]);
    }
    return p;
}
// Two across for six along: a third of a pixel a step, never a half.
const std::vector<int> kSixByTwo = {0, 0, 1, 1, 1, 2, 2};
const std::vector<int> kStraight = {0, 0, 0, 0, 0};
const std::vector<int> kDiagonal = {0, 1, 2, 3, 4};

class QuopixLine : public QuopixTools, public ::testing::WithParamInterface<LineCase> {};

TEST_P(QuopixLine, DrawsTheRulesPixelsFromPressToRelease) {
    const LineCase& c = GetParam();
    const FramePixel from{10, 6};
    // The hand wanders through the frame's corners: only the press and the
    // release count.
    choose(Tool::Line).gesture(from, c.to, {{0, 0}, {23, 13}, {0, 13}});
    const std::string saved = runOn(kPlain);
    const Pixels painted = pixelsHolding(saved, 31);
    EXPECT_EQ(painted, c.pixels);
    // The rule's properties: both ends, one pixel a step of the longer
    // axis, each touching the next at a side or a corner.
    const int steps = std::max(std::abs(c.to.x - from.x), std::abs(c.to.y - from.y));
    EXPECT_EQ(painted.size(), static_cast<size_t>(steps + 1));
    EXPECT_TRUE(painted.count({from.x, from.y}) && painted.count({c.to.x, c.to.y}));
    for (auto [x, y] : painted) {
        int neighbours = 0;
        for (auto [u, v] : painted) neighbours += std::max(std::abs(u - x), std::abs(v - y)) == 1;
        EXPECT_GE(neighbours, steps > 0 ? 1 : 0) << x << "," << y;
        EXPECT_LE(neighbours, 2) << x << "," << y;
    }
    EXPECT_EQ(otherFrames(saved), otherFrames(kPlain));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, QuopixLine,
    ::testing::Values(LineCase{"single_pixel", {10, 6}, {{10, 6}}},
                      LineCase{"east", {14, 6}, octantLine(false, 1, 1, kStraight)},
                      LineCase{"west", {6, 6}, octantLine(false, -1, 1, kStraight)},
                      LineCase{"south", {10, 10}, octantLine(true, 1, 1, kStraight)},
                      LineCase{"north", {10, 2}, octantLine(true, 1, -1, kStraight)},
                      LineCase{"south_east", {14, 10}, octantLine(false, 1, 1, kDiagonal)},
                      LineCase{"north_east", {14, 2}, octantLine(false, 1, -1, kDiagonal)},
                      LineCase{"south_west", {6, 10}, octantLine(false, -1, 1, kDiagonal)},
                      LineCase{"north_west", {6, 2}, octantLine(false, -1, -1, kDiagonal)},
                      LineCase{"shallow_right_down", {16, 8}, octantLine(false, 1, 1, kSixByTwo)},
                      LineCase{"shallow_right_up", {16, 4}, octantLine(false, 1, -1, kSixByTwo)},
                      LineCase{"shallow_left_down", {4, 8}, octantLine(false, -1, 1, kSixByTwo)},
                      LineCase{"shallow_left_up", {4, 4}, octantLine(false, -1, -1, kSixByTwo)},
                      LineCase{"steep_right_down", {12, 12}, octantLine(true, 1, 1, kSixByTwo)},
                      LineCase{"steep_right_up", {12, 0}, octantLine(true, 1, -1, kSixByTwo)},
                      LineCase{"steep_left_down", {8, 12}, octantLine(true, -1, 1, kSixByTwo)},
                      LineCase{"steep_left_up", {8, 0}, octantLine(true, -1, -1, kSixByTwo)}),
    testsupport::NamedCase{});

TEST_F(QuopixTools, TheLineIsPreviewedOverTheMagnifiedFrameAndNeverInTheSheetUntilRelease) {
    choose(Tool::Line);
    machine.move(zoomX(2), zoomY(2)).press(kLeft).move(zoomX(8), zoomY(2));
    machine.then([this] {
        for (int k = 0; k < 12; ++k) {
            EXPECT_EQ(shownPixel(last(), k, 2), k >= 2 && k <= 8 ? 31 : kGround) << k;
            EXPECT_EQ(stripPixel(last(), k, 2), kGround) << "not in the sheet " << k;
        }
    });
    // Moved on: the preview follows, the pixels it left show the frame.
    machine.move(zoomX(5), zoomY(2));
    machine.then([this] {
        for (int k = 0; k < 12; ++k) EXPECT_EQ(shownPixel(last(), k, 2), k >= 2 && k <= 5 ? 31 : kGround) << k;
    });
    machine.release(kLeft);
    machine.then([this] {
        for (int k = 0; k < 12; ++k) EXPECT_EQ(stripPixel(last(), k, 2), k >= 2 && k <= 5 ? 31 : kGround) << k;
    });
    const std::string saved = runOn(kPlain);
    EXPECT_EQ(pixelsHolding(saved, 31), (Pixels{{2, 2}, {3, 2}, {4, 2}, {5, 2}}));
}

TEST_F(QuopixTools, ReleasedOffTheFrameTheLineEndsAtTheLastPixelUnderThePointerOnIt) {
    // A line down to (20, 5); from there one to the frame's right edge and
    // on off the frame, to the right and down past the frame strip.
    choose(Tool::Line).gesture({20, 1}, {20, 5});
    machine.move(zoomX(20), zoomY(5)).press(kLeft).move(zoomX(23), zoomY(5)).move(150, 60).move(150, 150);
    machine.release(kLeft).move(zoomX(0), zoomY(0));
    const std::string saved = runOn(kPlain);
    Pixels expected;
    for (int y = 1; y <= 5; ++y) expected.emplace(20, y);
    for (int x = 21; x <= 23; ++x) expected.emplace(x, 5);
    EXPECT_EQ(pixelsHolding(saved, 31), expected);
}

TEST_F(QuopixTools, AShapeStartedOffTheFrameDrawsNothingAndThePaletteStillAnswers) {
    // Pressed beside the frame and dragged over it; then pressed on the
    // palette and dragged to another cell.
    choose(Tool::FilledRectangle);
    machine.move(150, 20).press(kLeft).move(zoomX(3), zoomY(3)).move(zoomX(9), zoomY(9)).release(kLeft);
    machine.move(paletteX(7), paletteY(7)).press(kLeft).move(paletteX(9), paletteY(9)).release(kLeft);
    const std::string saved = runOn(kPlain);
    EXPECT_EQ(saved, kPlain);
    EXPECT_EQ(pixelOf(last(), 200, 164), 9) << "left swatch";
}

// ---- Rectangles --------------------------------------------------------------

struct RectangleCase {
    std::string name;
    Tool tool;
    FramePixel press, release;
};

class QuopixRectangle : public QuopixTools, public ::testing::WithParamInterface<RectangleCase> {};

TEST_P(QuopixRectangle, CoversTheOutlineOrTheAreaBetweenTwoOppositeCorners) {
    const RectangleCase& c = GetParam();
    choose(c.tool).gesture(c.press, c.release, {{12, 0}});
    const std::string saved = runOn(kPlain);
    Pixels expected;
    const int left = std::min(c.press.x, c.release.x), right = std::max(c.press.x, c.release.x);
    const int top = std::min(c.press.y, c.release.y), bottom = std::max(c.press.y, c.release.y);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (c.tool == Tool::FilledRectangle || x == left || x == right || y == top || y == bottom)
                expected.emplace(x, y);
    EXPECT_EQ(pixelsHolding(saved, 31), expected);
}

std::vector<RectangleCase> rectangleCases() {
    std::vector<RectangleCase> cases;
    // (3, 2) .. (8, 6), pressed at each corner and released at the opposite.
    const std::pair<FramePixel, FramePixel> corners[] = {
        {{3, 2}, {8, 6}}, {{8, 6}, {3, 2}}, {{8, 2}, {3, 6}}, {{3, 6}, {8, 2}}};
    const char* cornerNames[] = {"top_left", "bottom_right", "top_right", "bottom_left"};
    for (Tool tool : {Tool::Rectangle, Tool::FilledRectangle})
        for (int i = 0; i < 4; ++i)
            cases.push_back({std::string(tool == Tool::Rectangle ? "outline" : "filled") + "_from_" + cornerNames[i],
                             tool, corners[i].first, corners[i].second});
    // A rectangle one pixel high, one pixel wide, a single pixel, the frame.
    cases.push_back({"outline_one_row", Tool::Rectangle, {2, 9}, {20, 9}});
    cases.push_back({"outline_one_column", Tool::Rectangle, {5, 1}, {5, 12}});
    cases.push_back({"filled_single_pixel", Tool::FilledRectangle, {7, 7}, {7, 7}});
    cases.push_back({"outline_whole_frame", Tool::Rectangle, {23, 13}, {0, 0}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Corners, QuopixRectangle, ::testing::ValuesIn(rectangleCases()), testsupport::NamedCase{});

TEST(ShapePixels, EachPixelOfAShapeComesOnce) {
    for (Tool tool : {Tool::Line, Tool::Rectangle, Tool::FilledRectangle})
        for (FramePixel b : {FramePixel{4, 4}, FramePixel{9, 4}, FramePixel{4, 11}, FramePixel{0, 0}, FramePixel{23, 13}}) {
            std::vector<std::pair<int, int>> seen;
            spriteedit::forEachShapePixel(tool, {4, 4}, b, [&](int x, int y) { seen.emplace_back(x, y); });
            const Pixels once(seen.begin(), seen.end());
            EXPECT_EQ(once.size(), seen.size()) << static_cast<int>(tool) << " to " << b.x << "," << b.y;
        }
}

TEST_F(QuopixTools, TheRectangleIsPreviewedWhileDragged) {
    choose(Tool::Rectangle);
    machine.move(zoomX(3), zoomY(2)).press(kLeft).move(zoomX(8), zoomY(6));
    machine.then([this] {
        EXPECT_EQ(shownPixel(last(), 3, 2), 31);
        EXPECT_EQ(shownPixel(last(), 8, 6), 31);
        EXPECT_EQ(shownPixel(last(), 8, 4), 31);
        EXPECT_EQ(shownPixel(last(), 5, 4), kGround) << "inside the outline";
        EXPECT_EQ(stripPixel(last(), 3, 2), kGround) << "not in the sheet";
    });
    machine.release(kLeft);
    const std::string saved = runOn(kPlain);
    EXPECT_EQ(pixelsHolding(saved, 31).size(), 18u);
}

// ---- Fill ----------------------------------------------------------------------

struct FillCase {
    std::string name;
    std::vector<std::string> rows;  // frame 0's top rows: '.' kGround, '#' 7, 'o' 9; kGround below
    FramePixel click;
    std::vector<std::string> filled;  // 'x' where the fill paints 31, the rest as it was
};

std::string sheetFromRows(const std::vector<std::string>& rows) {
    return sheetOf([&](int x, int y) -> uint8_t {
        if (y >= static_cast<int>(rows.size())) return kGround;
        const std::string& row = rows[static_cast<size_t>(y)];
        const char c = x < static_cast<int>(row.size()) ? row[static_cast<size_t>(x)] : '.';
        return c == '#' ? 7 : c == 'o' ? 9 : c == 'x' ? 31 : kGround;
    });
}

class QuopixFill : public QuopixTools, public ::testing::WithParamInterface<FillCase> {};

TEST_P(QuopixFill, FillsTheFourConnectedAreaOfTheClickedValue) {
    const FillCase& c = GetParam();
    choose(Tool::Fill).clickOn(c.click);
    const std::string saved = runOn(sheetFromRows(c.rows));
    EXPECT_EQ(saved, sheetFromRows(c.filled));
}

// Rows of 24: the frame's other rows are kGround, joined to row 5's.
INSTANTIATE_TEST_SUITE_P(
    Areas, QuopixFill,
    ::testing::Values(
        // A ring keeps out the fill around it and keeps in a fill inside it;
        // a pixel of another value inside the area stays.
        FillCase{"inside_a_ring",
                 {"........................", "...#######..............", "...#.....#..............",
                  "...#..o..#..............", "...#######..............", "........................"},
                 {4, 2},
                 {"........................", "...#######..............", "...#xxxxx#..............",
                  "...#xxoxx#..............", "...#######..............", "........................"}},
        // A diagonal wall is closed: the corner it cuts off never joins.
        FillCase{"diagonal_wall_from_the_corner",
                 {"....#...................", "...#....................", "..#.....................",
                  ".#......................", "#.......................", "........................"},
                 {0, 0},
                 {"xxxx#...................", "xxx#....................", "xx#.....................",
                  "x#......................", "#.......................", "........................"}},
        FillCase{"diagonal_wall_from_outside",
                 {"....#.#.................", "...#.#..................", "..#.#...................",
                  ".#.#....................", "#.#.....................", ".#......................"},
                 {5, 0},
                 {"....#x#.................", "...#.#..................", "..#.#...................",
                  ".#.#....................", "#.#.....................", ".#......................"}},
        // Pixels touching the clicked one only at a corner hold its value and
        // stay.
        FillCase{"checkerboard",
                 {"o.o.o...................", ".o.o....................", "o.o.o...................",
                  "########################", "........................", "........................"},
                 {2, 0},
                 {"o.x.o...................", ".o.o....................", "o.o.o...................",
                  "########################", "........................", "........................"}}),
    testsupport::NamedCase{});

TEST_F(QuopixTools, AFillOfTheWholeFrameStaysInTheFrame) {
    choose(Tool::Fill).clickOn({11, 7});
    const std::string saved = runOn(kPlain);
    EXPECT_EQ(pixelsHolding(saved, 31).size(), static_cast<size_t>(display::kFrameBytes));
    EXPECT_EQ(otherFrames(saved), otherFrames(kPlain));
}

TEST_F(QuopixTools, AFillWithTheColourTheAreaHasChangesNothingAndAsksNothing) {
    choose(Tool::Fill).clickOn({11, 7});
    machine.then([this] { EXPECT_EQ(presented(), 5u) << "start and four T: the fill draws nothing"; });
    machine.key('q');
    write("a.pix", sheetOf([](int, int) { return 31; }));
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(presented(), 5u) << "quit asked nothing";
}

TEST(FillArea, AWholeFrameIsOneAreaAndEachPixelComesOnce) {
    display::Frame frame{};
    spriteedit::FillArea area;
    spriteedit::findFillArea(frame.data(), {23, 13}, area);
    ASSERT_EQ(area.count, display::kFrameBytes);
    const std::set<uint16_t> once(area.offsets.begin(), area.offsets.end());
    EXPECT_EQ(once.size(), static_cast<size_t>(display::kFrameBytes));
}

// ---- Each tool in each colour mode ---------------------------------------------

// Left colour 100, right colour 40. The frame's left half holds 45 (the
// right colour's group), its right half 20 (another group). Each tool
// covers row 3 from column 2 to 20 (the fill: the left half).
struct ModeCase {
    std::string name;
    Tool tool;
    int mode;  // Space pressed this often
};

bool coveredBy(Tool tool, int x, int y) {
    switch (tool) {
    case Tool::Pen:
    case Tool::Line:
        return y == 3 && x >= 2 && x <= 20;
    case Tool::Rectangle:
        return y >= 2 && y <= 4 && x >= 2 && x <= 20 && (y != 3 || x == 2 || x == 20);
    case Tool::FilledRectangle:
        return y >= 2 && y <= 4 && x >= 2 && x <= 20;
    case Tool::Fill:
        return x < 12;
    }
    return false;
}

class QuopixToolModes : public QuopixTools, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(QuopixToolModes, TheToolCoversAndTheModeSaysWhatHappens) {
    const ModeCase& c = GetParam();
    const std::string sheet = sheetOf([](int x, int) { return x < 12 ? 45 : 20; });
    machine.click(paletteX(100), paletteY(100)).click(paletteX(40), paletteY(40), kRight);
    for (int i = 0; i < c.mode; ++i) machine.key(' ');
    choose(c.tool);
    if (c.tool == Tool::Fill)
        clickOn({2, 3});
    else if (c.tool == Tool::Rectangle || c.tool == Tool::FilledRectangle)
        gesture({2, 2}, {20, 4});
    else
        gesture({2, 3}, {20, 3}, {{11, 3}});
    const std::string saved = runOn(sheet);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            const uint8_t was = x < 12 ? 45 : 20;
            uint8_t expected = was;
            if (c.mode == 0 && coveredBy(c.tool, x, y)) expected = 100;
            if (c.mode == 1 && coveredBy(c.tool, x, y) && was == 45) expected = 96 + 13;
            ASSERT_EQ(byteAt(saved, 0, x, y), expected) << x << "," << y;
        }
    // Picking a colour: every tool is the pen, the last pixel under the
    // pointer gives the colour.
    if (c.mode == 2) {
        EXPECT_EQ(pixelOf(last(), 200, 164), c.tool == Tool::Fill ? 45 : 20) << "left swatch";
    }
}

std::vector<ModeCase> modeCases() {
    std::vector<ModeCase> cases;
    const char* modes[] = {"paint", "change_color", "get_color"};
    for (Tool tool : {Tool::Pen, Tool::Line, Tool::Rectangle, Tool::FilledRectangle, Tool::Fill})
        for (int mode = 0; mode < 3; ++mode)
            cases.push_back({testsupport::caseName(spriteedit::toolName(tool)) + "_" + modes[mode], tool, mode});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Modes, QuopixToolModes, ::testing::ValuesIn(modeCases()), testsupport::NamedCase{});

TEST_F(QuopixTools, TheRightButtonDrawsWithTheRightColour) {
    choose(Tool::Line).gesture({0, 0}, {5, 0}, {}, kRight);
    const std::string saved = runOn(kPlain);
    EXPECT_EQ(pixelsHolding(saved, 0), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

// ---- Mirror painting -----------------------------------------------------------

struct MirrorCase {
    std::string name;
    Tool tool;
    std::vector<std::string> rows;  // as for the fills
    FramePixel press, release;
    std::vector<std::string> painted;
};

class QuopixMirror : public QuopixTools, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(QuopixMirror, EveryPixelCoveredAtColumnXIsCoveredAtColumn23MinusX) {
    const MirrorCase& c = GetParam();
    machine.key('m');
    choose(c.tool);
    if (c.tool == Tool::Fill)
        clickOn(c.press);
    else
        gesture(c.press, c.release);
    const std::string saved = runOn(sheetFromRows(c.rows));
    EXPECT_EQ(saved, sheetFromRows(c.painted));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, QuopixMirror,
    ::testing::Values(
        MirrorCase{"pen_on_column_11", Tool::Pen, {"", ""}, {11, 1}, {11, 1},
                   {"........................", "...........xx..........."}},
        MirrorCase{"pen_stroke_to_column_12", Tool::Pen, {"", ""}, {9, 0}, {12, 0},
                   {".........xxxxxx.........", "........................"}},
        MirrorCase{"line_over_the_middle", Tool::Line, {"", ""}, {10, 1}, {12, 1},
                   {"........................", "..........xxxx.........."}},
        MirrorCase{"line_down_the_edge", Tool::Line, {}, {0, 0}, {1, 3},
                   {"x......................x", "x......................x", ".x....................x.",
                    ".x....................x."}},
        MirrorCase{"rectangle", Tool::Rectangle, {"", "", ""}, {1, 0}, {3, 2},
                   {".xxx................xxx.", ".x.x................x.x.", ".xxx................xxx."}},
        MirrorCase{"filled_rectangle_on_column_12", Tool::FilledRectangle, {"", ""}, {12, 0}, {13, 1},
                   {"..........xxxx..........", "..........xxxx.........."}},
        // The mirror image of the area is covered whatever it holds there.
        MirrorCase{"fill_of_a_walled_corner", Tool::Fill,
                   {"..#...................o.", "###.....................", "....................####"},
                   {0, 0}, {0, 0},
                   {"xx#...................xx", "###.....................", "....................####"}},
        MirrorCase{"fill_over_the_middle", Tool::Fill, {"###########..###########", "########################"},
                   {11, 0}, {11, 0}, {"###########xx###########", "########################"}}),
    testsupport::NamedCase{});

// ---- Undo ----------------------------------------------------------------------

struct UndoCase {
    std::string name;
    Tool tool;
};

class QuopixToolUndo : public QuopixTools, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(QuopixToolUndo, EachReleaseOrFillIsOneStep) {
    const UndoCase& c = GetParam();
    write("a.pix", kPlain);
    // A pen click first, a step of its own; then the tool's gesture, with
    // mirror painting; T, M and X between them are no steps.
    clickOn({0, 13});
    machine.key('m');
    choose(c.tool);
    if (c.tool == Tool::Fill)
        clickOn({5, 5});
    else
        gesture({1, 1}, {6, 4}, {{3, 3}, {9, 9}});
    machine.key('t').key('x').key('x').key('m').key('m');
    machine.key('a').text("drawn.pix").key(kKeyEnter);
    machine.key(display::kKeyCtrlZ).key('a').text("undone.pix").key(kKeyEnter);
    machine.key(display::kKeyCtrlZ).key('a').text("first.pix").key(kKeyEnter);
    machine.key(display::kKeyCtrlY).key(display::kKeyCtrlY).key('a').text("redone.pix").key(kKeyEnter).key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    const std::string drawn = read("drawn.pix"), undone = read("undone.pix");
    EXPECT_GT(pixelsHolding(drawn, 31).size(), 2u);
    EXPECT_EQ(pixelsHolding(undone, 31), (Pixels{{0, 13}})) << "one undo takes back the whole gesture";
    EXPECT_EQ(read("first.pix"), kPlain);
    EXPECT_EQ(read("redone.pix"), drawn);
}

INSTANTIATE_TEST_SUITE_P(Tools, QuopixToolUndo,
                         ::testing::Values(UndoCase{"line", Tool::Line}, UndoCase{"rectangle", Tool::Rectangle},
                                           UndoCase{"filled_rectangle", Tool::FilledRectangle},
                                           UndoCase{"fill", Tool::Fill}),
                         testsupport::NamedCase{});

// ---- The keys and the screen ---------------------------------------------------

TEST_F(QuopixTools, XSwapsTheColoursOfTheTwoButtons) {
    machine.click(paletteX(100), paletteY(100)).key('X');
    machine.then([this] {
        EXPECT_EQ(pixelOf(last(), 200, 164), 0) << "left swatch";
        EXPECT_EQ(pixelOf(last(), 248, 164), 100) << "right swatch";
    });
    clickOn({0, 0}).clickOn({1, 0}, kRight).key('x').clickOn({2, 0});
    const std::string saved = runOn(kPlain);
    EXPECT_EQ(byteAt(saved, 0, 0, 0), 0);
    EXPECT_EQ(byteAt(saved, 0, 1, 0), 100);
    EXPECT_EQ(byteAt(saved, 0, 2, 0), 100);
}

TEST_F(QuopixTools, ThePenWithoutMirrorShowsTheUsualScreen) {
    // Round the five tools and mirror on and off: the start screen again,
    // pixel for pixel; between them the tool line.
    machine.key('t').then([this] { EXPECT_NE(last().video, frame(0).video); });
    machine.key('t').key('t').key('t').key('t').then([this] { EXPECT_EQ(last().video, frame(0).video); });
    machine.key('M').then([this] { EXPECT_NE(last().video, frame(0).video); });
    machine.key('M').key('q');
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(last().video, frame(0).video);
}

void expectGolden(const pc::RecordedFrame& frame, const std::string& name) {
    const std::string difference = testsupport::compareWithGolden(frame, name);
    EXPECT_TRUE(difference.empty()) << difference;
}

TEST_F(QuopixTools, TheToolLineNamesTheToolAndMirror) {
    // The longest name, mirror on, in the change-colour mode: the tool line
    // under the mode line, clear of it and of the sprite name.
    write("bars.pix", makeSheet(framedBar));
    for (int i = 0; i < 33; ++i) machine.key(kKeyPgUp);
    machine.key(' ').key('m');
    choose(Tool::FilledRectangle).key('q');
    EXPECT_EQ(run({"bars.pix"}), 0);
    expectGolden(last(), "quopix_tool_line");
}

TEST_F(QuopixTools, TheToolAndMirrorOutlastSpritesLoadsAndNewSheets) {
    write("b.pix", kPlain);
    choose(Tool::Line).key('m').key(kKeyPgUp).key(kKeyPgDn).key('n').key('l');
    machine.text("b.pix").key(kKeyEnter);
    gesture({0, 0}, {2, 0});
    machine.key('s').key('q');
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(pixelsHolding(read("b.pix"), 31), (Pixels{{0, 0}, {1, 0}, {2, 0}, {21, 0}, {22, 0}, {23, 0}}));
}

}  // namespace
}  // namespace quopixtest
