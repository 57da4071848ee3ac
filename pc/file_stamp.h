// What a file is at a moment, as far as the host tells without reading it:
// which file the path leads to, its size and when it was last written. Two
// stamps of one path that differ mean something wrote or replaced the file
// between them (a program writing in place changes the time or the size; a
// safe replace, ours or another program's, puts a new file under the name).
#pragma once

#include <cstdint>
#include <optional>

#include "pc/dos_file.h"

namespace pc {

struct FileStamp {
    uint64_t device = 0;
    uint64_t number = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at the path (links followed); nullopt when
// there is none.
std::optional<FileStamp> fileStamp(const Path& path);

}  // namespace pc
