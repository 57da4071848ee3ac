/*
 * Builds the 256-colour palette once, on the first call, converting each display palette colour's
 * components with pc::dacTo8Bit, and returns the same table on every later call.
 */
#include "quotool/shown_palette.h"

#include "display/palette.h"
#include "pc/headless/png_writer.h"

namespace quotool {

const ShownPalette& shownPalette() {
    static const ShownPalette palette = [] {
        ShownPalette p;
        for (int i = 0; i < 256; ++i) {
            pc::DacColor c = display::paletteColor(i);
            p[i] = {pc::dacTo8Bit(c.red), pc::dacTo8Bit(c.green), pc::dacTo8Bit(c.blue)};
        }
        return p;
    }();
    return palette;
}

}  // namespace quotool
