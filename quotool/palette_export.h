// quotool palette export -o FILE
// The editors' 256 colours as a palette file for other drawing programs,
// in the format the file name's extension asks for:
//   .gpl  GIMP palette (also read by Aseprite, Krita, Inkscape)
//   .pal  JASC-PAL (Paint Shop Pro, and most tile and sprite editors)
//   .hex  one RRGGBB a line
// Entries stay in index order, duplicates included, so entry i of the file
// is index i of the sheet.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <png.h>

namespace quotool {

enum class PaletteFormat { Gimp, Jasc, Hex };

// The format for a file name, by its extension (any case); none for others.
std::optional<PaletteFormat> paletteFormatFor(std::string_view fileName);

std::string paletteFileText(PaletteFormat format, const std::array<png_color, 256>& palette);

}  // namespace quotool
