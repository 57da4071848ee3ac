/*
 * Finds the rows where two 320 x 200 pictures differ and scales only those areas into a window's
 * pixels. WindowPainter keeps the picture it was last asked to show and the one it last drew.
 * paint compares the two, scales the changed bands and collects their output rectangles. When
 * asked to, or when the window's size changed, it instead fills the whole window and draws the
 * entire picture again.
 */
#include "pc/window_painter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "pc/window_picture.h"

namespace pc {

namespace {

// Rows of no change between two bands that still join them into one.
constexpr int kJoinGap = 8;

const uint32_t* row(const uint32_t* picture, int y) { return picture + static_cast<std::ptrdiff_t>(y) * kScreenWidth; }
uint32_t* row(WindowPixels w, int y) { return w.pixels + static_cast<std::ptrdiff_t>(y) * w.pitch; }

void fill(WindowPixels w, Rect r, uint32_t color) {
    for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(row(w, y) + r.x, r.w, color);
}

}  // namespace

std::vector<Rect> changedAreas(const uint32_t* before, const uint32_t* after) {
    std::vector<Rect> bands;
    // Starts far enough back that the first changed row always opens a new band.
    int lastChangedRow = -kJoinGap - 1;
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint32_t* a = row(before, y);
        const uint32_t* b = row(after, y);
        if (std::memcmp(a, b, kScreenWidth * sizeof(uint32_t)) == 0) continue;
        // The row differs somewhere, so both scans stop inside it.
        int x0 = 0, x1 = kScreenWidth;
        while (a[x0] == b[x0]) ++x0;
        while (a[x1 - 1] == b[x1 - 1]) --x1;
        // With kJoinGap 8, changes on rows 10 and 18 join into one band 9 rows high, but changes
        // on rows 10 and 19 make two bands.
        if (y - lastChangedRow > kJoinGap) {
            bands.push_back({x0, y, x1 - x0, 1});
        } else {
            Rect& band = bands.back();
            const int right = std::max(band.x + band.w, x1);
            band.x = std::min(band.x, x0);
            band.w = right - band.x;
            band.h = y + 1 - band.y;
        }
        lastChangedRow = y;
    }
    return bands;
}

void scalePicture(const uint32_t* screen, Rect area, Rect picture, WindowPixels window) {
    const Rect out = outputArea(area, picture);
    if (out.w <= 0) return;
    std::vector<int> column(static_cast<size_t>(out.w));
    for (int i = 0; i < out.w; ++i) column[static_cast<size_t>(i)] = sampledPixel(out.x + i - picture.x, picture.w, kScreenWidth);
    // -1 matches no screen row, so the first output row is always sampled.
    int previous = -1;
    for (int y = out.y; y < out.y + out.h; ++y) {
        const int source = sampledPixel(y - picture.y, picture.h, kScreenHeight);
        uint32_t* to = row(window, y) + out.x;
        if (source == previous) {
            // A screen row shown taller than one pixel: the same pixels again.
            std::memcpy(to, row(window, y - 1) + out.x, static_cast<size_t>(out.w) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* from = row(screen, source);
        for (int i = 0; i < out.w; ++i) to[i] = from[column[static_cast<size_t>(i)]];
        previous = source;
    }
}

void WindowPainter::show(const Machine& machine) { composePicture(machine, wanted_.data(), kScreenWidth); }

const std::vector<Rect>& WindowPainter::paint(WindowPixels window) {
    painted_.clear();
    // With no pixels or an empty size nothing is drawn, and drawn_ keeps the old picture for the
    // next comparison.
    if (window.size.w <= 0 || window.size.h <= 0 || !window.pixels) return painted_;
    const Rect picture = pictureRect(window.size);
    // A new size moves the picture and its bars, so nothing already drawn can be kept.
    if (whole_ || window.size != size_) {
        const Rect all{0, 0, window.size.w, window.size.h};
        fill(window, all, argbFrom({}));
        scalePicture(wanted_.data(), {0, 0, kScreenWidth, kScreenHeight}, picture, window);
        painted_.push_back(all);
        whole_ = false;
        size_ = window.size;
    } else {
        for (Rect area : changedAreas(drawn_.data(), wanted_.data())) {
            scalePicture(wanted_.data(), area, picture, window);
            const Rect out = outputArea(area, picture);
            if (out.w > 0) painted_.push_back(out);
        }
    }
    // From here on, the next paint compares against what the window now shows.
    drawn_ = wanted_;
    return painted_;
}

}  // namespace pc
