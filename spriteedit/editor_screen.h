// The sprite editor's one screen, always drawn whole into the back buffer:
// the magnified frame, the frames of the current sprite at real size, the
// palette grid with the two colour swatches, the sprite name, the frame
// counter and the colour mode. Also the geometry the mouse handler needs to
// find what lies under the pointer, and the one-line boxes of the dialogues.
#pragma once

#include <cstdint>
#include <string_view>

#include "display/palette.h"
#include "display/spritesheet.h"
#include "spriteedit/sprite_document.h"

namespace display {
class Screen;
}

namespace spriteedit {

// Status texts and the transparent dot.
constexpr int kStatusColor = display::kGreyBright;

// Magnified frame: 3 x 3 blocks at a pitch of 4 from (0, 0).
constexpr int kZoomPitch = 4;
constexpr int kZoomBlock = 3;

// Palette grid: 8 columns x 32 rows of 12 x 5 cells from (200, 0).
constexpr int kPaletteX = 200;
constexpr int kPaletteColumns = 8;
constexpr int kPaletteRows = 32;
constexpr int kPaletteCellWidth = 96 / kPaletteColumns;
constexpr int kPaletteCellHeight = 164 / kPaletteRows;

// The palette index of the grid cell under (x, y), or -1 off the grid.
int paletteIndexAt(int x, int y);
// The byte within the frame of the magnified pixel under (x, y), or -1 off
// the magnified frame. The gap after a block belongs to that block.
int zoomedPixelAt(int x, int y);

// The preview: the current sprite's frames three times magnified below the
// frame strip, with the rate beside them.
constexpr int kPreviewX = 0;
constexpr int kPreviewY = 74;
constexpr int kPreviewScale = 3;
constexpr int kPreviewWidth = display::kFrameWidth * kPreviewScale;
constexpr int kPreviewHeight = display::kFrameHeight * kPreviewScale;

void drawScreen(display::Screen& screen, const SpriteDocument& doc);
void drawPalette(display::Screen& screen, const SpriteDocument& doc);
// With the onion skin on, the transparent pixels of a frame of the current
// sprite show the pixels of the sprite's previous frame.
void drawZoomedFrame(display::Screen& screen, const SpriteDocument& doc, int frame);
void drawFrameStrip(display::Screen& screen, const SpriteDocument& doc, int sprite);
// The preview's frame and its rate, when it plays.
void drawPreview(display::Screen& screen, const SpriteDocument& doc);
// Draws the screen with the help box on top and presents it at once.
void showHelp(display::Screen& screen, const SpriteDocument& doc);
// The same for the box of the keys the help box does not list (F1).
void showMoreKeys(display::Screen& screen, const SpriteDocument& doc);

// A box bar of `characters` character cells at (x, y) for one line of text.
void fillBoxBar(display::Screen& screen, int x, int y, int characters);

// The pointer is hidden around a present that the editor brackets, and
// only where a mouse was found.
void hidePointer();
void showPointer();
// hidePointer, drawScreen, present, showPointer. Notes the picture as one
// without a box, which the preview may then update in place.
void redrawNow(display::Screen& screen, SpriteDocument& doc);
// Draws and presents the preview area alone, when the frame it shows is no
// longer the one due and nothing has been presented over the last whole
// picture since.
void redrawPreviewWhenDue(display::Screen& screen, SpriteDocument& doc);

}  // namespace spriteedit
