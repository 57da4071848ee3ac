#include "pc/window_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pc/pc.h"

namespace pc {
namespace {

struct RectCase {
    Size output;
    Rect picture;
};

TEST(PictureRect, KeepsFourToThreeCentredBetweenBlackBars) {
    const RectCase cases[] = {
        {{960, 720}, {0, 0, 960, 720}},       // the opening size: no bars
        {{320, 240}, {0, 0, 320, 240}},
        {{1920, 1080}, {240, 0, 1440, 1080}},  // bars left and right
        {{1200, 600}, {200, 0, 800, 600}},
        {{800, 800}, {0, 100, 800, 600}},      // bars above and below
        {{1001, 720}, {20, 0, 960, 720}},      // odd leftover: the extra pixel goes right
        {{321, 240}, {0, 0, 320, 240}},
        {{333, 250}, {0, 0, 333, 249}},
        {{0, 0}, {0, 0, 0, 0}},
        {{-5, 100}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.output.w) + "x" + std::to_string(c.output.h));
        EXPECT_EQ(pictureRect(c.output), c.picture);
    }
}

struct PointCase {
    int wx, wy;
    Size window, output;
    ScreenPoint screen;
};

TEST(WindowToScreen, MapsThroughTheScaling) {
    const Size w960{960, 720}, w1200{1200, 600}, w800{800, 800};
    const PointCase cases[] = {
        // 3 window pixels a column, 3.6 a row.
        {0, 0, w960, w960, {0, 0}},
        {2, 3, w960, w960, {0, 0}},
        {3, 4, w960, w960, {1, 1}},
        {480, 360, w960, w960, {160, 100}},
        {959, 719, w960, w960, {319, 199}},
        // Bars left and right: 2.5 window pixels a column from x = 200.
        {200, 0, w1200, w1200, {0, 0}},
        {202, 0, w1200, w1200, {1, 0}},
        {600, 300, w1200, w1200, {160, 100}},
        {999, 599, w1200, w1200, {319, 199}},
        // Bars above and below, from y = 100.
        {400, 100, w800, w800, {160, 0}},
        {400, 400, w800, w800, {160, 100}},
        {400, 699, w800, w800, {160, 199}},
        // HiDPI: twice as many output pixels as window points.
        {480, 360, w960, {1920, 1440}, {160, 100}},
        {959, 719, w960, {1920, 1440}, {319, 199}},
        {300, 300, w1200, {2400, 1200}, {40, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wx) + "," + std::to_string(c.wy) + " in " + std::to_string(c.window.w) +
                     "x" + std::to_string(c.window.h));
        EXPECT_EQ(windowToScreen(c.wx, c.wy, c.window, c.output), c.screen);
    }
}

TEST(WindowToScreen, ClicksOnTheBarsAndOutsideClampToTheEdge) {
    const Size w1200{1200, 600}, w800{800, 800};
    EXPECT_EQ(windowToScreen(0, 300, w1200, w1200), (ScreenPoint{0, 100}));
    EXPECT_EQ(windowToScreen(199, 300, w1200, w1200), (ScreenPoint{0, 100}));
    EXPECT_EQ(windowToScreen(1000, 300, w1200, w1200), (ScreenPoint{319, 100}));
    EXPECT_EQ(windowToScreen(1199, 599, w1200, w1200), (ScreenPoint{319, 199}));
    EXPECT_EQ(windowToScreen(400, 0, w800, w800), (ScreenPoint{160, 0}));
    EXPECT_EQ(windowToScreen(400, 799, w800, w800), (ScreenPoint{160, 199}));
    // A drag held past the window's edge.
    EXPECT_EQ(windowToScreen(-40, -7, w800, w800), (ScreenPoint{0, 0}));
    EXPECT_EQ(windowToScreen(5000, 5000, w800, w800), (ScreenPoint{319, 199}));
    // A window with no size yet.
    EXPECT_EQ(windowToScreen(10, 10, {0, 0}, {0, 0}), (ScreenPoint{0, 0}));
}

// A click in the middle of where a screen pixel is drawn lands on that pixel,
// at every window size and pixel density.
TEST(WindowToScreen, TheCentreOfEveryDrawnPixelMapsBackToIt) {
    const std::pair<Size, int> windows[] = {
        {{960, 720}, 1}, {{1200, 600}, 1}, {{640, 480}, 1}, {{1366, 768}, 1},
        {{333, 250}, 1}, {{800, 800}, 1},  {{960, 720}, 2}, {{1001, 701}, 2},
    };
    for (auto [window, density] : windows) {
        Size output{window.w * density, window.h * density};
        Rect r = pictureRect(output);
        SCOPED_TRACE(std::to_string(window.w) + "x" + std::to_string(window.h) + " density " +
                     std::to_string(density));
        for (int x = 0; x < 320; ++x) {
            double ox = r.x + (x + 0.5) * r.w / 320.0;
            int wx = static_cast<int>(std::floor(ox / density));
            ASSERT_EQ(windowToScreen(wx, window.h / 2, window, output).x, x);
        }
        for (int y = 0; y < 200; ++y) {
            double oy = r.y + (y + 0.5) * r.h / 200.0;
            int wy = static_cast<int>(std::floor(oy / density));
            ASSERT_EQ(windowToScreen(window.w / 2, wy, window, output).y, y);
        }
    }
}

// The output pixels outputArea names for a screen area are exactly those
// whose sample falls in it, at sizes with whole, fractional and tied scales
// (2.5: a centre lands right on a border).
TEST(OutputArea, IsExactlyThePixelsSampledFromTheArea) {
    const Size outputs[] = {{960, 720}, {1200, 600}, {800, 600}, {1001, 777}, {333, 251}, {1920, 1080}, {320, 240}};
    const Rect areas[] = {{0, 74, 72, 42}, {0, 0, 320, 200}, {319, 199, 1, 1}, {17, 3, 5, 90}, {100, 0, 1, 200}};
    for (Size output : outputs) {
        const Rect picture = pictureRect(output);
        for (Rect area : areas) {
            SCOPED_TRACE(std::to_string(output.w) + "x" + std::to_string(output.h) + " area " +
                         std::to_string(area.x) + "," + std::to_string(area.y) + " " + std::to_string(area.w) +
                         "x" + std::to_string(area.h));
            const Rect out = outputArea(area, picture);
            for (int x = picture.x; x < picture.x + picture.w; ++x) {
                const int s = sampledPixel(x - picture.x, picture.w, kScreenWidth);
                ASSERT_EQ(s >= area.x && s < area.x + area.w, x >= out.x && x < out.x + out.w) << "column " << x;
            }
            for (int y = picture.y; y < picture.y + picture.h; ++y) {
                const int s = sampledPixel(y - picture.y, picture.h, kScreenHeight);
                ASSERT_EQ(s >= area.y && s < area.y + area.h, y >= out.y && y < out.y + out.h) << "row " << y;
            }
        }
    }
}

TEST(OutputArea, ScalesThePreviewsCornerAndNothingElse) {
    // 960 x 720: 3 output pixels a column, 3.6 a row.
    EXPECT_EQ(outputArea({0, 74, 72, 42}, {0, 0, 960, 720}), (Rect{0, 266, 216, 152}));
    EXPECT_EQ(outputArea({0, 0, 320, 200}, {200, 0, 800, 600}), (Rect{200, 0, 800, 600}));
    // A centre on a border shows the second pixel: at 2.5 a column, output
    // column 2 (centre 2.5) is screen column 1.
    EXPECT_EQ(sampledPixel(2, 800, 320), 1);
    EXPECT_EQ(outputArea({0, 0, 1, 1}, {0, 0, 800, 600}), (Rect{0, 0, 2, 3}));
    EXPECT_EQ(outputArea({1, 0, 1, 1}, {0, 0, 800, 600}), (Rect{2, 0, 3, 3}));
    EXPECT_EQ(outputArea({5, 5, 0, 3}, {0, 0, 960, 720}), Rect{});
    EXPECT_EQ(outputArea({5, 5, 3, 3}, {}), Rect{});
}

}  // namespace
}  // namespace pc
