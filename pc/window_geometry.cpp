#include "pc/window_geometry.h"

#include <algorithm>

#include "pc/pc.h"

namespace pc {

namespace {
// The shape the picture is shown in.
constexpr int kShownWidth = 4, kShownHeight = 3;

long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
long long ceilDiv(long long a, long long b) { return -floorDiv(-a, b); }

// The first of `length` output pixels whose sample is screen pixel `s` or
// later: the least pos with (2 pos + 1) pixels >= 2 s length.
int firstShowing(int s, int length, int pixels) {
    const long long pos = ceilDiv(2LL * s * length - pixels, 2LL * pixels);
    return static_cast<int>(std::clamp<long long>(pos, 0, length));
}
}  // namespace

Rect pictureRect(Size output) {
    if (output.w <= 0 || output.h <= 0) return {};
    Rect r;
    // Integer arithmetic keeps the rectangle exact: the wider side gets bars.
    if (static_cast<long long>(output.w) * kShownHeight <= static_cast<long long>(output.h) * kShownWidth) {
        r.w = output.w;
        r.h = static_cast<int>(static_cast<long long>(output.w) * kShownHeight / kShownWidth);
    } else {
        r.h = output.h;
        r.w = static_cast<int>(static_cast<long long>(output.h) * kShownWidth / kShownHeight);
    }
    r.x = (output.w - r.w) / 2;
    r.y = (output.h - r.h) / 2;
    return r;
}

int sampledPixel(int pos, int length, int pixels) {
    if (length <= 0 || pixels <= 0) return 0;
    const long long v = floorDiv((2LL * pos + 1) * pixels, 2LL * length);
    return static_cast<int>(std::clamp<long long>(v, 0, pixels - 1));
}

Rect outputArea(Rect area, Rect picture) {
    if (area.w <= 0 || area.h <= 0) return {};
    const int x0 = firstShowing(area.x, picture.w, kScreenWidth);
    const int x1 = firstShowing(area.x + area.w, picture.w, kScreenWidth);
    const int y0 = firstShowing(area.y, picture.h, kScreenHeight);
    const int y1 = firstShowing(area.y + area.h, picture.h, kScreenHeight);
    if (x1 <= x0 || y1 <= y0) return {};
    return {picture.x + x0, picture.y + y0, x1 - x0, y1 - y0};
}

ScreenPoint windowToScreen(int wx, int wy, Size window, Size output) {
    if (window.w <= 0 || window.h <= 0) return {};
    Rect r = pictureRect(output);
    // The output pixel under the centre of the window unit shows the
    // screen pixel that was clicked.
    const auto ox = static_cast<int>(floorDiv((2LL * wx + 1) * output.w, 2LL * window.w));
    const auto oy = static_cast<int>(floorDiv((2LL * wy + 1) * output.h, 2LL * window.h));
    return {static_cast<int16_t>(sampledPixel(ox - r.x, r.w, kScreenWidth)),
            static_cast<int16_t>(sampledPixel(oy - r.y, r.h, kScreenHeight))};
}

}  // namespace pc
