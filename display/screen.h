// The screen: a 320 x 200 back buffer of palette indices that every picture
// is drawn into whole, then copied to video memory in one block.
#pragma once

#include <array>
#include <cstdint>

#include "display/font.h"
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
// dialogue keeps aside, how the program's variant presents, how much was
// presented, and the font its text is drawn with. A run of an editor owns
// one and hands it to everything that draws; quotool and the content tools
// draw into one of their own. 128 KB: make it on the heap.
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

    // The back buffer's picture kept aside, and put back: a dialogue that
    // shows its box anew after every key puts back the picture below the box
    // rather than drawing it again. One picture is kept at a time (dialogues
    // do not nest).
    void keepPicture() { kept_ = buffer_; }
    void putBackPicture() { buffer_ = kept_; }
    void present();
    // Presents only the part of the picture in the rectangle (clipped to the
    // screen), for a picture that changes in one place of its own accord
    // while the rest stays as it was shown; the sprite editor's variant
    // clears just that part of the back buffer afterwards.
    void presentRect(int x, int y, int width, int height);
    // How many presents, whole or in part, there have been since the screen
    // was made, and how many bytes of video memory they wrote. The count
    // tells whether anything was presented since a picture was shown;
    // benchmarks weigh the bytes.
    uint64_t presentCount() const { return presents_; }
    uint64_t presentedBytes() const { return bytesPresented_; }

    TextFont& font() { return font_; }
    const TextFont& font() const { return font_; }

    // The picture just presented carries a box that must be seen (see
    // display/shown_box.h).
    void noteBoxPresented() { boxPresent_ = presents_; }
    // Whether that box is still what the screen shows; the box is forgotten.
    bool takeShownBox() {
        const bool shown = boxPresent_ != 0 && boxPresent_ == presents_;
        boxPresent_ = 0;
        return shown;
    }

private:
    uint8_t* at(int x, int y) { return buffer_.data() + static_cast<size_t>(y) * kScreenWidth + x; }

    BackBuffer buffer_{};
    BackBuffer kept_{};
    ScreenVariant variant_ = kBoardEditorScreen;
    uint64_t presents_ = 0;
    uint64_t bytesPresented_ = 0;
    // The present that showed a box; 0 for none. Presents are counted from
    // 1, so a box is never taken for one of a picture before it.
    uint64_t boxPresent_ = 0;
    TextFont font_;
};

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

}  // namespace display
