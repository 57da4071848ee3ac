#include "spriteedit/main_pass.h"

#include "display/input.h"
#include "display/shown_box.h"
#include "display/spritesheet.h"
#include "pc/pc.h"
#include "spriteedit/editor_screen.h"
#include "spriteedit/sprite_commands.h"

namespace spriteedit {

bool runCommands(SpriteDocument& doc, MouseMemory& mouse) {
    // Mouse first, then keyboard.
    handleMouse(doc, mouse);
    handleWheel(doc);
    if (handleKey(doc)) return true;
    // The window's close button asks as the quit key does.
    return display::closeRequested() && quitCommand(doc);
}

void redrawWhenDue(SpriteDocument& doc) {
    // An error box that the redraw would replace at once is seen first.
    display::holdShownBox(*doc.screen, doc.redraw != 0);
    AnimationView& view = doc.animation;
    const uint32_t now = pc::clockMs();
    const int frameCount = display::spriteTable[doc.spriteIndex].frameCount;
    if (view.playing) view.follow(doc.spriteIndex, frameCount, now);
    if (doc.redraw) {
        redrawNow(*doc.screen, doc);
        doc.redraw = 0;
    } else {
        redrawPreviewWhenDue(*doc.screen, doc);
    }
    // The loop may rest until the preview's next frame or the next input.
    if (view.playing && frameCount > 1) pc::wakeAt(view.nextFrameAt(now));
}

bool runPass(SpriteDocument& doc, MouseMemory& mouse) {
    if (runCommands(doc, mouse)) return true;
    redrawWhenDue(doc);
    return false;
}

}  // namespace spriteedit
