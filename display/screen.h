// The screen: a 320 x 200 back buffer of palette indices that every picture
// is drawn into whole, then copied to video memory in one block.
#pragma once

#include <array>
#include <cstdint>

#include "pc/pc.h"

namespace display {

constexpr int kScreenWidth = pc::kScreenWidth;
constexpr int kScreenHeight = pc::kScreenHeight;
constexpr int kScreenBytes = pc::kScreenBytes;

using BackBuffer = std::array<uint8_t, kScreenBytes>;

// How the two editors' screens differ.
struct ScreenVariant {
    // The sprite editor's present leaves an all-black back buffer behind, so
    // each picture starts from black; the board editor clears explicitly.
    bool clearAfterPresent;
    // The board editor's start of graphics also programs the palette and
    // creates the bit-pattern font; the sprite editor does both itself.
    bool paletteAndFontInInit;
};
constexpr ScreenVariant kBoardEditorScreen{false, true};
constexpr ScreenVariant kSpriteEditorScreen{true, false};

// The screen: the back buffer every picture is drawn into, the picture a
// dialogue keeps aside, how the program's variant presents, and how much
// was presented. A run of an editor owns one and puts it in place for the
// run (ScreenInUse); quotool and the content tools draw into one of their
// own. 128 KB: make it on the heap.
class Screen {
public:
    // Clears the back buffer and video memory, switches to the 320 x 200
    // mode and does what the variant adds. False when no display could be
    // opened: the caller reports pc::videoError() and ends.
    [[nodiscard]] bool init(const ScreenVariant& variant);
    // Back to text: the window goes away; the board editor's font is freed.
    void restoreTextMode();

    BackBuffer& pixels() { return buffer_; }
    const BackBuffer& pixels() const { return buffer_; }

    // All primitives clip to the screen: nothing outside it is written.
    void fillRect(int x, int y, int width, int height, int color);
    void blitOpaque(int x, int y, const uint8_t* pixels, int width, int height);
    // 0-bytes of the block are holes that keep what lies below.
    void blitTransparent(int x, int y, const uint8_t* pixels, int width, int height);
    void clear() { buffer_.fill(0); }

    // See the free functions of the same names below.
    void keepPicture() { kept_ = buffer_; }
    void putBackPicture() { buffer_ = kept_; }
    void present();
    void presentRect(int x, int y, int width, int height);
    uint64_t presentCount() const { return presents_; }
    uint64_t presentedBytes() const { return bytesPresented_; }

private:
    friend void resetScreen();
    uint8_t* at(int x, int y) { return buffer_.data() + static_cast<size_t>(y) * kScreenWidth + x; }

    BackBuffer buffer_{};
    BackBuffer kept_{};
    ScreenVariant variant_ = kBoardEditorScreen;
    uint64_t presents_ = 0;
    uint64_t bytesPresented_ = 0;
};

// The screen the functions below draw on: the one put in place last, else
// the one for drawing outside any run (tests, benchmarks).
Screen& screen();

// Puts a screen in place while it lives; the one before comes back after.
class ScreenInUse {
public:
    explicit ScreenInUse(Screen& screen);
    ~ScreenInUse();
    ScreenInUse(const ScreenInUse&) = delete;
    ScreenInUse& operator=(const ScreenInUse&) = delete;

private:
    Screen* previous_;
};

// Screen::init and restoreTextMode of the screen in place.
[[nodiscard]] bool initScreen(const ScreenVariant& variant);
void restoreTextMode();

// The back buffer of the screen in place.
BackBuffer& backBuffer();

// The part of a width x height block at (x, y) that lies on the screen, as
// offsets into the block.
struct Clip {
    int x0, y0, x1, y1;  // block coordinates, half-open
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};
inline Clip clipBlock(int x, int y, int width, int height) {
    // Comparisons rather than std::max and std::min: their reference
    // arguments keep every value in memory in the sanitizer builds, where
    // this runs a thousand times a picture.
    return {x < 0 ? -x : 0, y < 0 ? -y : 0, kScreenWidth - x < width ? kScreenWidth - x : width,
            kScreenHeight - y < height ? kScreenHeight - y : height};
}

// The primitives on the screen in place.
void fillRect(int x, int y, int width, int height, int color);
void blitOpaque(int x, int y, const uint8_t* pixels, int width, int height);
// 0-bytes of the block are holes that keep what lies below.
void blitTransparent(int x, int y, const uint8_t* pixels, int width, int height);
void clearBackBuffer();

// The back buffer's picture kept aside, and put back: a dialogue that shows
// its box anew after every key puts back the picture below the box rather
// than drawing it again. One picture is kept at a time (dialogues do not
// nest).
void keepPicture();
void putBackPicture();
void presentBackBuffer();
// Presents only the part of the picture in the rectangle (clipped to the
// screen), for a picture that changes in one place of its own accord while
// the rest stays as it was shown; the sprite editor's variant clears just
// that part of the back buffer afterwards.
void presentRect(int x, int y, int width, int height);

// How many presents, whole or in part, there have been since the start,
// and how many bytes of video memory they wrote. The count tells whether
// anything was presented since a picture was shown; benchmarks weigh the
// bytes.
uint64_t presentCount();
uint64_t presentedBytes();

// Puts the screen for drawing outside any run back in its state before
// initScreen, and the font with it (for tests).
void resetScreen();

}  // namespace display
