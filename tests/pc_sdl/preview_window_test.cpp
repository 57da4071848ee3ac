// The sprite editor's main loop on the window backend (SDL's dummy video
// driver) with the preview playing and nothing else happening: what the
// window sends to the screen, frame by frame of the animation.
#include <gtest/gtest.h>

#include <memory>

#include "display/font.h"
#include "display/input.h"
#include "display/palette.h"
#include "display/screen.h"
#include "pc/sdl/sdl_backend.h"
#include "pc/window_geometry.h"
#include "spriteedit/editor_screen.h"
#include "spriteedit/main_pass.h"
#include "spriteedit/sprite_document.h"
#include "spriteedit/sprite_mouse.h"

namespace {

using pc::Rect;

bool inside(Rect inner, Rect outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

TEST(PreviewInAWindow, EachFrameSendsThePreviewsCornerAndNothingElse) {
    pc::SdlBackend backend("quopix-test");
    pc::useBackend(&backend);
    int16_t buttons = 0;
    ASSERT_TRUE(display::detectMouse(buttons));
    const auto screen = std::make_unique<display::Screen>();
    ASSERT_TRUE(screen->init(display::kSpriteEditorScreen)) << pc::videoError();
    display::setPalette();
    display::initFont(*screen);

    // "Player 2 (win)", eight frames that all look different.
    static spriteedit::SpriteDocument doc;
    for (size_t i = 0; i < doc.frames.size(); ++i) doc.frames[i] = static_cast<uint8_t>(1 + i % 251);
    doc.spriteIndex = 42;
    doc.frameIndex = static_cast<int16_t>(display::spriteTable[42].firstFrame);
    doc.animation.toggle(doc.spriteIndex, pc::clockMs());
    doc.redraw = 1;
    doc.screen = screen.get();
    display::showMouse();
    spriteedit::MouseMemory mouse;
    ASSERT_FALSE(spriteedit::runPass(doc, mouse));  // the whole picture
    ASSERT_FALSE(spriteedit::runPass(doc, mouse));

    int width = 0, height = 0;
    SDL_GetWindowSize(backend.window(), &width, &height);
    const Rect preview = pc::outputArea(
        {spriteedit::kPreviewX, spriteedit::kPreviewY, spriteedit::kPreviewWidth, spriteedit::kPreviewHeight},
        pc::pictureRect({width, height}));
    const uint64_t previewPixels = static_cast<uint64_t>(preview.w) * static_cast<uint64_t>(preview.h);

    const pc::SdlBackend::ScreenUpdates before = backend.screenUpdates();
    const uint32_t started = pc::clockMs();
    uint64_t seen = before.count;
    while (pc::clockMs() - started < 1000) {
        ASSERT_FALSE(spriteedit::runPass(doc, mouse));
        const pc::SdlBackend::ScreenUpdates& now = backend.screenUpdates();
        if (now.count == seen) continue;
        seen = now.count;
        for (Rect r : now.last) ASSERT_TRUE(inside(r, preview)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
    const uint32_t elapsed = pc::clockMs() - started;
    // At 8 frames a second: a frame at the start, then one each 125 ms.
    const uint64_t frames = elapsed * 8 / 1000 + 1;
    const uint64_t updates = backend.screenUpdates().count - before.count;
    const uint64_t pixels = backend.screenUpdates().pixels - before.pixels;
    EXPECT_GE(updates, 2u) << "the preview did not play";
    EXPECT_LE(updates, frames);
    EXPECT_LE(pixels, frames * previewPixels);

    display::hideMouse();
    screen->restoreTextMode();
    doc.screen = nullptr;
    pc::useBackend(nullptr);
}

}  // namespace
