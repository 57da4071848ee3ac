/*
 * Builds the title from the file name (kUntitled when its text is empty), then a '*' while
 * modified, then " - " and the program, and puts it on the window.
 */
#include "display/window_title.h"

#include "pc/pc.h"

namespace display {

std::string documentTitle(std::string_view program, const pc::Path& fileName, bool modified) {
    std::string title = fileName.text.empty() ? std::string(kUntitled) : pc::shownText(fileName);
    // The mark follows the name directly, before the separator.
    if (modified) title += '*';
    title += " - ";
    title += program;
    return title;
}

void showDocumentTitle(std::string_view program, const pc::Path& fileName, bool modified) {
    pc::setWindowTitle(documentTitle(program, fileName, modified));
}

}  // namespace display
