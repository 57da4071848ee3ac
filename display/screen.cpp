#include "display/screen.h"

#include <cstring>

#include "display/font.h"
#include "display/palette.h"

namespace display {

namespace {

// Copies a row of pixels. Rows as narrow as a sprite's or the palette's go a
// word at a time: in the sanitizer builds a call of memcpy is checked by an
// interceptor that costs more than such a copy, while a word is checked like
// a single pixel.
void copyRow(uint8_t* dst, const uint8_t* src, int count) {
    if (count > 128) {
        std::memcpy(dst, src, static_cast<size_t>(count));
        return;
    }
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        uint64_t word;
        std::memcpy(&word, src + k, sizeof word);
        std::memcpy(dst + k, &word, sizeof word);
    }
    for (; k < count; ++k) dst[k] = src[k];
}

// Puts the source pixels that are not 0 (transparent) over the row's, eight
// at a time as one word where the row allows, as copyRow does.
void blendTransparentRow(uint8_t* dst, const uint8_t* src, int count) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        uint64_t from, onto;
        std::memcpy(&from, src + k, sizeof from);
        std::memcpy(&onto, dst + k, sizeof onto);
        // The top bit of each byte set where the source byte is not 0,
        // spread to a whole byte of ones.
        const uint64_t set = (((from & kLow7) + kLow7) | from) & ~kLow7;
        const uint64_t opaque = (set >> 7) * 0xFFu;
        onto = (from & opaque) | (onto & ~opaque);
        std::memcpy(dst + k, &onto, sizeof onto);
    }
    for (; k < count; ++k) dst[k] = src[k] != 0 ? src[k] : dst[k];
}

}  // namespace

bool Screen::init(const ScreenVariant& variant) {
    variant_ = variant;
    buffer_.fill(0);
    std::memset(pc::videoMemory(), 0, kScreenBytes);
    if (!pc::setVideoMode(pc::kModeGraphics)) return false;
    if (variant_.paletteAndFontInInit) {
        createFont(*this);
        setPalette();
    }
    return true;
}

void Screen::restoreTextMode() {
    pc::setVideoMode(pc::kModeText);
    if (variant_.paletteAndFontInInit) destroyFont(*this);
}

void Screen::fillRect(int x, int y, int width, int height, int color) {
    Clip c = clipBlock(x, y, width, height);
    if (c.empty()) return;
    for (int r = c.y0; r < c.y1; ++r)
        std::memset(at(x + c.x0, y + r), color & 0xFF, static_cast<size_t>(c.x1 - c.x0));
}

void Screen::blitOpaque(int x, int y, const uint8_t* pixels, int width, int height) {
    if (!pixels) return;
    Clip c = clipBlock(x, y, width, height);
    if (c.empty()) return;
    for (int r = c.y0; r < c.y1; ++r)
        copyRow(at(x + c.x0, y + r), pixels + static_cast<size_t>(r) * width + c.x0, c.x1 - c.x0);
}

void Screen::blitTransparent(int x, int y, const uint8_t* pixels, int width, int height) {
    if (!pixels) return;
    Clip c = clipBlock(x, y, width, height);
    if (c.empty()) return;
    for (int r = c.y0; r < c.y1; ++r)
        blendTransparentRow(at(x + c.x0, y + r), pixels + static_cast<size_t>(r) * width + c.x0, c.x1 - c.x0);
}

void Screen::present() {
    std::memcpy(pc::videoMemory(), buffer_.data(), kScreenBytes);
    ++presents_;
    bytesPresented_ += kScreenBytes;
    pc::videoMemoryUpdated();
    if (variant_.clearAfterPresent) buffer_.fill(0);
}

void Screen::presentRect(int x, int y, int width, int height) {
    const Clip c = clipBlock(x, y, width, height);
    if (c.empty()) return;
    const auto count = static_cast<size_t>(c.x1 - c.x0);
    for (int r = c.y0; r < c.y1; ++r) {
        const size_t offset = static_cast<size_t>(y + r) * kScreenWidth + static_cast<size_t>(x + c.x0);
        std::memcpy(pc::videoMemory() + offset, buffer_.data() + offset, count);
        if (variant_.clearAfterPresent) std::memset(buffer_.data() + offset, 0, count);
    }
    ++presents_;
    bytesPresented_ += count * static_cast<size_t>(c.y1 - c.y0);
    pc::videoMemoryUpdated();
}

}  // namespace display
