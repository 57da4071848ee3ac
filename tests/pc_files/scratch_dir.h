// A fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

class ScratchDir {
public:
    // mkdtemp rewrites the six trailing X's in the buffer itself and creates the directory, so the
    // pattern must sit in a writable string.
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quobble-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // With no name the result ends in "/", which is why the tests can build paths as root +
    // "level1"; names may contain further slashes.
    std::string path(std::string_view name = {}) const { return path_ + "/" + std::string(name); }

    void write(std::string_view name, std::string_view bytes) const {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file when write returns.
        std::ofstream(path(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read(std::string_view name) const {
        std::ifstream in(path(name), std::ios::binary);
        // A missing file reads as an empty string, since the failed stream's iterator already
        // equals the end iterator.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in the directory, sorted (to see that no stray file is left).
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        // Only direct entries are listed, never "." or "..", and the iterator does not descend
        // into subfolders.
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            result.push_back(entry.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::string path_;
};
