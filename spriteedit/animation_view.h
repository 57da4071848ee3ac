// What the sprite editor shows of a sprite's animation besides the frame
// being painted: the preview, which plays the current sprite's frames in a
// loop below the frame strip, and the onion skin, which shows the previous
// frame under the transparent pixels of the magnified one. Both are off
// when a run starts, and the screen is then the editor's usual one.
#pragma once

#include <cstdint>

namespace spriteedit {

struct AnimationView {
    static constexpr int kMinFps = 1;
    static constexpr int kMaxFps = 30;
    static constexpr int kDefaultFps = 8;

    bool playing = false;
    bool onionSkin = false;
    int fps = kDefaultFps;  // frames a second

    // The timing: frame startFrame of the sprite was due at startedAt, and
    // from then on the next one every 1000 / fps milliseconds, counted from
    // startedAt so that rounding never adds up.
    uint32_t startedAt = 0;
    int startFrame = 0;
    uint16_t sprite = 0;
    // The frame of the sprite (counted within it) due at the last follow().
    int frame = 0;

    // What the screen holds: the frame the preview area shows (-1: none)
    // and the screen's presentCount() after the last picture without a box on
    // it. A box stays until the next whole picture, so the preview waits.
    int drawnFrame = -1;
    uint64_t plainPicture = 0;

    // V: plays the sprite from its first frame at `now`, or stops.
    void toggle(uint16_t currentSprite, uint32_t now);
    // [ and ]: one frame a second slower (-1) or faster (+1), within 1 to
    // 30; the frame shown now stays, the next comes at the new rate.
    void changeRate(int step, uint32_t now);
    // Brings frame up to the clock; another sprite starts at its first
    // frame now.
    void follow(uint16_t currentSprite, int frameCount, uint32_t now);
    // When the frame after the one due at `now` is due.
    uint32_t nextFrameAt(uint32_t now) const;

private:
    // Whole frame periods from startedAt to now.
    uint64_t periodsAt(uint32_t now) const;
};

}  // namespace spriteedit
