/*
 * Builds a FileStamp from stat, so the path's file can be recognised later without reading it.
 */
#include "pc/file_stamp.h"

#include <sys/stat.h>

namespace pc {

std::optional<FileStamp> fileStamp(const Path& path) {
    struct stat info {};
    // A failed stat and a path that is not a regular file, such as a folder, both give nullopt.
    if (fileCalls().stat(hostPath(path).c_str(), info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                     static_cast<int64_t>(info.st_size), static_cast<int64_t>(info.st_mtim.tv_sec),
                     static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace pc
