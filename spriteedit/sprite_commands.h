// The keyboard side of the sprite editor: moving between sprites and frames,
// the colour mode, the one-frame clipboard, the file commands and quitting.
#pragma once

#include "spriteedit/sprite_document.h"

namespace spriteedit {

// Executes at most one waiting key. True when the editor is to end.
[[nodiscard]] bool handleKey(SpriteDocument& doc);

// The quit command: offers to save unsaved changes first. True when the
// editor is to end, false when the question was cancelled.
[[nodiscard]] bool quitCommand(SpriteDocument& doc);

// The clipboard holds one frame: copy fills it from the current frame,
// paste writes it back into the current frame.
void copyFrame(SpriteDocument& doc);
void pasteFrame(SpriteDocument& doc);

}  // namespace spriteedit
