#include "pc/window_geometry.h"

#include <algorithm>
#include <cmath>

#include "pc/pc.h"

namespace pc {

namespace {
// The shape the picture is shown in.
constexpr int kShownWidth = 4, kShownHeight = 3;

int screenCoordinate(double outputPos, int start, int length, int pixels) {
    if (length <= 0) return 0;
    auto v = static_cast<int>(std::floor((outputPos - start) * pixels / length));
    return std::clamp(v, 0, pixels - 1);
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

ScreenPoint windowToScreen(int wx, int wy, Size window, Size output) {
    if (window.w <= 0 || window.h <= 0) return {};
    Rect r = pictureRect(output);
    // The centre of the window unit, in output pixels: the pixel drawn there
    // is the one sampled at that centre.
    double ox = (wx + 0.5) * output.w / window.w;
    double oy = (wy + 0.5) * output.h / window.h;
    return {static_cast<int16_t>(screenCoordinate(ox, r.x, r.w, kScreenWidth)),
            static_cast<int16_t>(screenCoordinate(oy, r.y, r.h, kScreenHeight))};
}

}  // namespace pc
