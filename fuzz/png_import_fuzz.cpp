// Any bytes as a PNG for sheet import, expected as the whole sheet and as a
// one-frame strip: libpng's errors come back as refusals, never as a crash
// or a leak; a picture taken has the size asked for, a scale within the
// limit and no index the editors would show as transparent other than 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "quotool/png_reader.h"
#include "quotool/png_writer.h"
#include "quotool/sheet_layout.h"

namespace {

const quotool::PngPalette palette = quotool::windowPalette();

void check(std::span<const uint8_t> bytes, int width, int height) {
    const quotool::PngReadResult result = quotool::readIndexPng(bytes, width, height, palette);
    if (!result.ok) {
        if (result.error.empty()) std::abort();
        return;
    }
    const quotool::IndexPicture& p = result.picture;
    if (p.width != width || p.height != height || p.scale < 1 || p.scale > quotool::kMaxScale) std::abort();
    if (p.indices.size() != static_cast<size_t>(width) * height) std::abort();
    for (uint8_t index : p.indices)
        if (index != 0 && display::loadRuleClears(index)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const quotool::SheetLayout grid = quotool::sheetGrid();
    check(bytes, grid.width(), grid.height());
    check(bytes, display::kFrameWidth, display::kFrameHeight);
    return 0;
}
