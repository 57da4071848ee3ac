#include "quotool/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pc/dos_file.h"

namespace quotool {

std::string whyNotReadable(const std::string& path) {
    const std::string host = pc::hostPath(path);
    struct stat info {};
    if (stat(host.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "no such file";
        return std::string("can't read: ") + std::strerror(errno);
    }
    if (S_ISDIR(info.st_mode)) return "is a folder";
    errno = 0;
    if (const pc::FileHandle file(std::fopen(host.c_str(), "rb")); file) return "can't read";
    return std::string("can't read: ") + std::strerror(errno);
}

}  // namespace quotool
