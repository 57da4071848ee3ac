/*
 * Keeps the preview's frame in step with a millisecond clock by counting whole frame periods since
 * startedAt and adding them to startFrame; toggle and changeRate move that base to `now`, follow
 * turns it into frame, and nextFrameAt says when frame will next change.
 */
#include "spriteedit/animation_view.h"

#include <algorithm>

namespace spriteedit {

void AnimationView::toggle(uint16_t currentSprite, uint32_t now) {
    playing = !playing;
    sprite = currentSprite;
    startFrame = 0;
    startedAt = now;
    frame = 0;
}

void AnimationView::changeRate(int step, uint32_t now) {
    const int rate = std::clamp(fps + step, kMinFps, kMaxFps);
    if (rate == fps) return;
    // Rebasing at the shown frame keeps it on screen; only later periods use the new rate.
    startFrame = frame;
    startedAt = now;
    fps = rate;
}

uint64_t AnimationView::periodsAt(uint32_t now) const {
    // The clock's difference, not its value: the clock may wrap around.
    const uint32_t elapsed = now - startedAt;
    return static_cast<uint64_t>(elapsed) * static_cast<uint64_t>(fps) / 1000u;
}

void AnimationView::follow(uint16_t currentSprite, int frameCount, uint32_t now) {
    if (currentSprite != sprite) {
        sprite = currentSprite;
        startFrame = 0;
        startedAt = now;
    }
    // A frameCount below 1 counts as 1, so the modulo never divides by zero.
    const auto count = static_cast<uint64_t>(std::max(frameCount, 1));
    frame = static_cast<int>((static_cast<uint64_t>(startFrame) + periodsAt(now)) % count);
}

uint32_t AnimationView::nextFrameAt(uint32_t now) const {
    const uint64_t next = periodsAt(now) + 1;
    const auto rate = static_cast<uint64_t>(fps);
    // Rounds up so the frame is surely due then: next 3 at 8 fps gives (3000 + 7) / 8 = 375 ms
    // after startedAt.
    return startedAt + static_cast<uint32_t>((next * 1000u + rate - 1) / rate);
}

}  // namespace spriteedit
