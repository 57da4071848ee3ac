#include "quotool/input_file.h"

#include <cerrno>

#include "pc/dos_file.h"

namespace quotool {

std::string unreadable(int error) {
    if (error == ENOENT || error == ENOTDIR) return "no such file";
    if (error == EISDIR) return "is a folder";
    if (error == 0) return "can't read";
    return "can't read: " + pc::reasonText(error);
}

}  // namespace quotool
