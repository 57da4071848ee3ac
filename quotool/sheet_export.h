// What quotool sheet export writes, for callers other than the subcommand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quotool/output_file.h"
#include "quotool/sheet_layout.h"

namespace quotool {

// Writes a picture of the layout (pictureOfSheet) as an indexed PNG in the
// window's palette with index 0 transparent, every pixel scale x scale
// pixels large; as one of the set's outputs when there is one. False after
// a failure message; the file is then untouched.
[[nodiscard]] bool writeSheetPicture(const std::string& path, const std::vector<uint8_t>& picture,
                                     const SheetLayout& layout, int scale, OutputSet* set = nullptr);

}  // namespace quotool
