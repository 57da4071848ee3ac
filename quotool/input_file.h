// What users are told about a file quotool can't read.
#pragma once

#include <string>

#include "pc/file_error.h"

namespace quotool {

// Why the file can't be read, in a user's words, from the failure of the
// open or the read: "no such file", "is a folder", "can't read: Permission
// denied".
std::string unreadable(const pc::FileError& error);

}  // namespace quotool
