// The window's title says what is open: the document's file name, a mark
// while it has unsaved changes, and the program, as "level1* - quoboard".
#pragma once

#include <string>
#include <string_view>

#include "pc/dos_file.h"

namespace display {

// What a document without a file name is called.
constexpr std::string_view kUntitled = "untitled";

// In the host's text (UTF-8): a typed name's characters as the PC showed
// them, a name from the command line as the shell gave it.
std::string documentTitle(std::string_view program, const pc::Path& fileName, bool modified);
// Puts that title on the window (only a change reaches the window).
void showDocumentTitle(std::string_view program, const pc::Path& fileName, bool modified);

}  // namespace display
