// A GoogleTest case name made from a case's description.
#pragma once

#include <cctype>
#include <string>

inline std::string caseName(const char* what) {
    std::string name;
    for (const char* c = what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}
