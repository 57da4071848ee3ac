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

// Clears the back buffer and video memory, switches to the 320 x 200 mode
// and does what the variant adds. False when no display could be opened:
// the caller reports pc::videoError() and ends.
[[nodiscard]] bool initScreen(const ScreenVariant& variant);
// Back to text: the window goes away; the board editor's font is freed.
void restoreTextMode();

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

// All primitives clip to the screen: nothing outside it is written.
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

// Puts the module back in its state before initScreen (for tests).
void resetScreen();

}  // namespace display
