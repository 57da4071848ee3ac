// What the sprite editor's benchmarks start from: the editor's screen on a
// machine of the bench's choosing, and the busiest picture the editor
// draws.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "display/font.h"
#include "display/palette.h"
#include "display/screen.h"
#include "display/spritesheet.h"
#include "pc/pc.h"
#include "spriteedit/sprite_document.h"

namespace floorreport {

inline void startSpriteEditorScreen(display::Screen& screen, pc::Backend& machine) {
    pc::useBackend(&machine);
    // A screen that can't start would time nothing.
    if (!screen.init(display::kSpriteEditorScreen)) std::abort();
    display::setPalette();
    display::initFont(screen);
}

// An eight-frame sprite ("Player 2 (win)") whose frames are half
// transparent (a transparent pixel costs two fills), at its last frame.
inline void showBusySprite(spriteedit::SpriteDocument& doc) {
    for (size_t i = 0; i < doc.frames.size(); ++i) doc.frames[i] = (i % 2) ? 0 : static_cast<uint8_t>(1 + i % 255);
    doc.spriteIndex = 42;
    doc.frameInSprite = 7;
    doc.frameIndex = static_cast<int16_t>(display::spriteTable[42].firstFrame + 7);
}

}  // namespace floorreport
