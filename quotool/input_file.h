// What users are told about a file quotool can't read.
#pragma once

#include <string>

namespace quotool {

// Why the file can't be read, in a user's words, from the error number of
// the open or the read that failed: "no such file", "is a folder", "can't
// read: Permission denied".
std::string unreadable(int error);

}  // namespace quotool
