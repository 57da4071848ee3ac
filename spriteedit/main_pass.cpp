#include "spriteedit/main_pass.h"

#include "display/input.h"
#include "spriteedit/editor_screen.h"
#include "spriteedit/sprite_commands.h"

namespace spriteedit {

bool runCommands(SpriteDocument& doc, MouseMemory& mouse) {
    // Mouse first, then keyboard.
    handleMouse(doc, mouse);
    if (handleKey(doc)) return true;
    // The window's close button asks as the quit key does.
    return display::closeRequested() && quitCommand(doc);
}

void redrawWhenDue(SpriteDocument& doc) {
    if (!doc.redraw) return;
    redrawNow(doc);
    doc.redraw = 0;
}

bool runPass(SpriteDocument& doc, MouseMemory& mouse) {
    if (runCommands(doc, mouse)) return true;
    redrawWhenDue(doc);
    return false;
}

}  // namespace spriteedit
