// What users are told about a file quotool can't read.
#pragma once

#include <string>

namespace quotool {

// Why the file can't be opened for reading, in a user's words: "no such
// file", "is a folder", "can't read: Permission denied".
std::string whyNotReadable(const std::string& path);

}  // namespace quotool
