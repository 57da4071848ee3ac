// Any bytes and lengths as a sprite sheet file for the shared loader: it
// never reads or writes outside the sheet, and afterwards no pixel is a
// shade-0 black other than 0.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/spritesheet.h"
#include "fuzz/scratch_place.h"
#include "pc/dos_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzsession::ScratchFile scratch("quobble_sheet_fuzz", ".pix");
    const std::string& path = scratch.path();
    {
        const pc::FileHandle f(std::fopen(path.c_str(), "wb"));
        if (!f) return 0;
        std::fwrite(data, 1, size, f.get());
    }

    static display::SpriteSheet sheet;
    sheet.fill(size > 0 ? data[0] : 7);
    if (!display::loadSpriteSheet(path, sheet)) std::abort();
    for (size_t i = 0; i < sheet.size(); ++i) {
        if (display::loadRuleClears(sheet[i]) && sheet[i] != 0) std::abort();
        if (i < size && sheet[i] != (display::loadRuleClears(data[i]) ? 0 : data[i])) std::abort();
    }
    return 0;
}
