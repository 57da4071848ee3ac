/*
 * Turns a pc::FileError's errno and detail into the short phrase quotool prints for an unreadable
 * input file.
 */
#include "quotool/input_file.h"

#include <cerrno>

namespace quotool {

std::string unreadable(const pc::FileError& error) {
    if (error.number == ENOENT || error.number == ENOTDIR) return "no such file";
    if (error.number == EISDIR) return "is a folder";
    if (error.number == 0 && error.detail.empty()) return "can't read";
    return "can't read: " + error.reason();
}

}  // namespace quotool
