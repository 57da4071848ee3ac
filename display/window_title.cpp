#include "display/window_title.h"

#include "pc/pc.h"

namespace display {

std::string documentTitle(std::string_view program, std::string_view fileName, bool modified) {
    std::string title(fileName.empty() ? kUntitled : fileName);
    if (modified) title += '*';
    title += " - ";
    title += program;
    return title;
}

void showDocumentTitle(std::string_view program, std::string_view fileName, bool modified) {
    pc::setWindowTitle(documentTitle(program, fileName, modified));
    pc::noteUnsavedWork(modified);
}

}  // namespace display
