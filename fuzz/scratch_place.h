// Where a fuzzer keeps the files it writes for every input: a memory file
// system when there is one. On a disk, rewriting a file many thousand times
// a second waits for the disk (a truncated file is flushed when it closes),
// and the fuzzer measures the disk instead of the code.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fuzzsession {

inline std::filesystem::path scratchPlace() {
    return ::access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
}

// A file of this process's own in the scratch place, removed when the
// fuzzer ends.
class ScratchFile {
public:
    ScratchFile(const std::string& stem, const std::string& extension)
        : path_((scratchPlace() / (stem + "-" + std::to_string(::getpid()) + extension)).string()) {}
    ~ScratchFile() { std::filesystem::remove(path_, ignored_); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::error_code ignored_;
};

}  // namespace fuzzsession
