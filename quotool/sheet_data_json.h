// The --data file of sheet export: JSON naming every sprite of the picture
// with its frames' rectangles, in picture pixels (scale included), for game
// engines and scripts.
//
//   {"image": "sheet.png", "width": 240, "height": 168, "scale": 1,
//    "sprites": [{"name": "Menu Pointer",
//                 "frames": [{"frame": 0, "x": 0, "y": 0, "w": 24, "h": 14}]}, ...]}
#pragma once

#include <string>

#include "quotool/sheet_layout.h"

namespace quotool {

// `image` is the picture's name as the JSON file should refer to it.
std::string sheetDataJson(const SheetLayout& layout, int scale, const std::string& image);

}  // namespace quotool
