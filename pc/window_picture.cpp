/*
 * Turns the machine's palette-indexed video memory into 32-bit pixels for the window.
 * composePicture first builds a 256-entry colour table by passing each colour table entry through
 * a converter, argbFrom or rgbaFrom. When the pointer is visible, it draws the arrow with
 * drawPointer onto a copy of video memory. It then maps every byte through the table, row by row,
 * into the caller's buffer, so the machine's own video memory is never written.
 */
#include "pc/window_picture.h"

#include <array>
#include <cstddef>

namespace pc {

namespace {

// The driver's default arrow: a pixel is ANDed with the screen mask bit
// (0 clears it to index 0) and then XORed with the pointer mask bit (1
// inverts all eight bits).
// Bit 15 is the leftmost pixel.
constexpr int kPointerRows = 16;
constexpr std::array<uint16_t, kPointerRows> kScreenMask = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC7F,
};
constexpr std::array<uint16_t, kPointerRows> kPointerMask = {
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000,
};

}  // namespace

// Alpha is always 0xFF, with red in bits 16 to 23 and blue in the low byte; for example, Rgb8
// {255, 0, 0} gives 0xFFFF0000.
uint32_t argbFrom(DacColor dacColor) {
    const Rgb8 c = toRgb8(dacColor);
    return 0xFF000000u | (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
}

// Red and blue trade places compared with argbFrom, so {255, 0, 0} gives 0xFF0000FF, whose bytes
// in little-endian memory are FF 00 00 FF: R, G, B, A.
uint32_t rgbaFrom(DacColor dacColor) {
    const Rgb8 c = toRgb8(dacColor);
    return 0xFF000000u | (uint32_t{c.blue} << 16) | (uint32_t{c.green} << 8) | c.red;
}

void drawPointer(VideoMemory& picture, int x, int y) {
    for (int row = 0; row < kPointerRows; ++row) {
        int py = y + row;
        // Rows and columns are skipped one by one, so a pointer with a negative or near-edge
        // position still draws its visible part.
        if (py < 0 || py >= kScreenHeight) continue;
        for (int col = 0; col < 16; ++col) {
            int px = x + col;
            if (px < 0 || px >= kScreenWidth) continue;
            // Column 0 tests 0x8000 and column 15 tests 0x0001, which matches bit 15 being the
            // leftmost pixel.
            uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
            uint8_t& p = picture[static_cast<std::size_t>(py * kScreenWidth + px)];
            // The AND step must come first: a pixel cleared to 0 and then inverted ends at 255,
            // while a pixel left alone and inverted flips whatever colour was under it.
            if (!(kScreenMask[row] & bit)) p = 0;
            if (kPointerMask[row] & bit) p ^= 0xFF;
        }
    }
}

void composePicture(const Machine& machine, uint32_t* out, int pitch, uint32_t (*color)(DacColor)) {
    // The table is built once per call, so it takes 256 conversions instead of one per screen
    // pixel.
    std::array<uint32_t, 256> colors;
    for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = color(machine.dac[i]);

    const VideoMemory* source = &machine.video;
    // The copy is made only when the pointer shows; otherwise source stays on machine.video and
    // nothing is copied.
    VideoMemory withPointer;
    if (machine.pointerVisible()) {
        withPointer = machine.video;
        drawPointer(withPointer, machine.pointerX(), machine.pointerY());
        source = &withPointer;
    }
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* from = source->data() + y * kScreenWidth;
        // pitch counts pixels, not bytes, and the multiply is done in ptrdiff_t. out must hold
        // kScreenHeight rows of pitch pixels, and pixels past kScreenWidth in a row are left
        // untouched.
        uint32_t* to = out + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < kScreenWidth; ++x) to[x] = colors[from[x]];
    }
}

}  // namespace pc
