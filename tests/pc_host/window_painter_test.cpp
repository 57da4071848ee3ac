#include "pc/window_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "pc/window_picture.h"

namespace pc {
namespace {

// A window's pixels with room to spare at the end of each row.
struct Window {
    explicit Window(Size s) : size(s), pitch(s.w + 3), pixels(static_cast<size_t>(pitch * s.h), 0x12345678u) {}
    WindowPixels view() { return {pixels.data(), pitch, size}; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * pitch + x)]; }
    Size size;
    int pitch;
    std::vector<uint32_t> pixels;
};

// What the window must show, worked out pixel by pixel the plain way: the
// screen pixel under each output pixel's centre, black around the picture.
std::vector<uint32_t> expectedWindow(const Machine& m, Size size) {
    std::vector<uint32_t> screen(kScreenBytes);
    composePicture(m, screen.data(), kScreenWidth);
    const Rect r = pictureRect(size);
    std::vector<uint32_t> out(static_cast<size_t>(size.w * size.h), 0xFF000000u);
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            const auto sx = static_cast<int>(std::floor((x - r.x + 0.5) * kScreenWidth / r.w));
            const auto sy = static_cast<int>(std::floor((y - r.y + 0.5) * kScreenHeight / r.h));
            out[static_cast<size_t>(y * size.w + x)] = screen[static_cast<size_t>(sy * kScreenWidth + sx)];
        }
    }
    return out;
}

void expectShows(const Window& w, const Machine& m) {
    const std::vector<uint32_t> expected = expectedWindow(m, w.size);
    int wrong = 0;
    for (int y = 0; y < w.size.h; ++y)
        for (int x = 0; x < w.size.w; ++x)
            if (w.at(x, y) != expected[static_cast<size_t>(y * w.size.w + x)] && ++wrong <= 3)
                ADD_FAILURE() << "window pixel " << x << "," << y;
    EXPECT_EQ(wrong, 0);
}

void fillScreenRect(Machine& m, Rect r, uint8_t index) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) m.video[static_cast<size_t>(y * kScreenWidth + x)] = index;
}

// Every pixel's neighbours differ from it; colour 252 is used at (50, 60)
// alone.
Machine patterned() {
    Machine m;
    for (int i = 0; i < 256; ++i)
        m.dac[static_cast<size_t>(i)] = {static_cast<uint8_t>(i % 64), static_cast<uint8_t>(i / 4), static_cast<uint8_t>(63 - i % 64)};
    for (int i = 0; i < kScreenBytes; ++i) m.video[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 7 + i / kScreenWidth) % 251);
    fillScreenRect(m, {50, 60, 3, 3}, 252);
    return m;
}

const Size kSizes[] = {{960, 720}, {1001, 777}, {1200, 600}, {333, 251}};

std::string named(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

TEST(WindowPainter, TheFirstPaintDrawsTheWholeWindowBarsAndAll) {
    for (Size size : kSizes) {
        SCOPED_TRACE(named(size));
        Machine m = patterned();
        WindowPainter painter;
        Window w(size);
        painter.show(m);
        const std::vector<Rect> painted = painter.paint(w.view());
        EXPECT_EQ(painted, (std::vector<Rect>{{0, 0, size.w, size.h}}));
        expectShows(w, m);
        EXPECT_EQ(w.at(size.w, 0), 0x12345678u);  // the rest of a row is not the window's
    }
}

struct ChangeCase {
    const char* what;
    std::function<void(Machine&)> change;
    std::vector<Rect> screenAreas;  // what must be drawn again, in screen pixels
};

// After any change the window shows the new picture exactly, and only the
// window pixels that show the changed areas were drawn and reported.
TEST(WindowPainter, AChangeDrawsOnlyTheWindowPixelsThatShowIt) {
    const ChangeCase cases[] = {
        {"the sprite editor's preview", [](Machine& m) { fillScreenRect(m, {0, 74, 72, 42}, 3); }, {{0, 74, 72, 42}}},
        {"one pixel", [](Machine& m) { fillScreenRect(m, {319, 199, 1, 1}, 0); }, {{319, 199, 1, 1}}},
        {"two places far apart",
         [](Machine& m) {
             fillScreenRect(m, {10, 10, 4, 4}, 0);
             fillScreenRect(m, {200, 150, 8, 2}, 0);
         },
         {{10, 10, 4, 4}, {200, 150, 8, 2}}},
        {"two places a few rows apart",
         [](Machine& m) {
             fillScreenRect(m, {10, 10, 4, 4}, 0);
             fillScreenRect(m, {200, 20, 8, 2}, 0);
         },
         {{10, 10, 198, 12}}},
        {"the pointer shown", [](Machine& m) { m.mouse.cursorLevel = 0; }, {{160, 100, 11, 16}}},
        {"a colour few pixels use", [](Machine& m) { m.dac[252] = {1, 2, 3}; }, {{50, 60, 3, 3}}},
        {"nothing", [](Machine&) {}, {}},
    };
    for (Size size : kSizes) {
        for (const ChangeCase& c : cases) {
            SCOPED_TRACE(named(size) + ": " + c.what);
            Machine m = patterned();
            WindowPainter painter;
            Window w(size);
            painter.show(m);
            painter.paint(w.view());
            c.change(m);
            painter.show(m);
            std::vector<Rect> expected;
            for (Rect area : c.screenAreas) expected.push_back(outputArea(area, pictureRect(size)));
            EXPECT_EQ(painter.paint(w.view()), expected);
            expectShows(w, m);
        }
    }
}

TEST(WindowPainter, APointerThatMovesDrawsWhereItWasAndWhereItIs) {
    Machine m = patterned();
    m.mouse.cursorLevel = 0;
    m.pointerMoved(20, 20);
    WindowPainter painter;
    Window w({960, 720});
    painter.show(m);
    painter.paint(w.view());
    m.pointerMoved(200, 150);
    painter.show(m);
    const Rect picture = pictureRect(w.size);
    // The arrow is 11 pixels wide and 16 high at most, its tip at the position.
    EXPECT_EQ(painter.paint(w.view()),
              (std::vector<Rect>{outputArea({20, 20, 11, 16}, picture), outputArea({200, 150, 11, 16}, picture)}));
    expectShows(w, m);
}

TEST(WindowPainter, ANewSizeOrALostWindowIsDrawnWhole) {
    Machine m = patterned();
    WindowPainter painter;
    Window w({960, 720});
    painter.show(m);
    painter.paint(w.view());
    EXPECT_TRUE(painter.paint(w.view()).empty());

    // Exposed: the window's pixels are gone.
    std::fill(w.pixels.begin(), w.pixels.end(), 0u);
    painter.repaintAll();
    EXPECT_EQ(painter.paint(w.view()), (std::vector<Rect>{{0, 0, 960, 720}}));
    expectShows(w, m);

    Window wider({1200, 600});
    fillScreenRect(m, {0, 0, 1, 1}, 9);
    painter.show(m);
    EXPECT_EQ(painter.paint(wider.view()), (std::vector<Rect>{{0, 0, 1200, 600}}));
    expectShows(wider, m);

    EXPECT_TRUE(painter.paint({nullptr, 0, {0, 0}}).empty());  // a window with no pixels yet
}

}  // namespace
}  // namespace pc
