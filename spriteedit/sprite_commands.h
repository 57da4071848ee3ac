// The keyboard side of the sprite editor: moving between sprites and frames,
// the colour mode, the one-frame clipboard, the file commands and quitting.
#pragma once

#include "spriteedit/frame_transform.h"
#include "spriteedit/sprite_document.h"

namespace spriteedit {

// Executes at most one waiting key. True when the editor is to end.
[[nodiscard]] bool handleKey(SpriteDocument& doc);

// The wheel steps through the sprite's frames as + (a notch towards the
// user) and - (away) do.
void handleWheel(SpriteDocument& doc);

// The quit command: offers to save unsaved changes first. True when the
// editor is to end, false when the question was cancelled.
[[nodiscard]] bool quitCommand(SpriteDocument& doc);

// The clipboard holds one frame: copy fills it from the current frame,
// paste writes it back into the current frame.
void copyFrame(SpriteDocument& doc);
void pasteFrame(SpriteDocument& doc);

// H, U and the arrow keys: the current frame mirrored, turned upside down
// or moved one place, as one step of the history. Like painting, sets
// modified and redraw when a pixel changed.
void transformFrame(SpriteDocument& doc, FrameTransform transform);

// Ctrl+Z, Ctrl+Y: take back or do again one step of the history and show
// the frame it changed; modified tells whether the sheet differs from the
// one last saved, loaded or made. Nothing at all happens when there is no
// step or a stroke is going on.
void undoCommand(SpriteDocument& doc, bool redoing);

}  // namespace spriteedit
