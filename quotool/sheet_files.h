// What the sheet subcommands share: reading and writing sheet files as the
// editors do, and the layout a --sprite option asks for.
#pragma once

#include <string>

#include "display/spritesheet.h"
#include "quotool/command.h"
#include "quotool/sheet_layout.h"

namespace quotool {

// Reads a sheet as the editors load it (the load rule applied). A file of
// another size than 40,320 bytes is read the editors' way too (missing
// bytes transparent, extra ones ignored), with a warning. False after a
// failure message.
[[nodiscard]] bool readSheetFile(const std::string& path, display::SpriteSheet& sheet);

// Writes the 40,320 bytes through the safe replace; false after a message.
[[nodiscard]] bool writeSheetFile(const std::string& path, const display::SpriteSheet& sheet);

// The whole sheet, or with --sprite NAME that sprite's strip. False after a
// usage error (an unknown name), whose status is in `status`.
[[nodiscard]] bool layoutOption(const Invocation& call, SheetLayout& layout, int& status);

// The help text's paragraph on sprite names, listing them all.
const char* spriteNamesHelp();

}  // namespace quotool
