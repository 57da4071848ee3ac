// The host's file calls with one of them made to fail, the way a disk or a
// file system fails: the first call of the chosen kind on a file whose path
// holds the given name answers -1 with the chosen error number, and every
// other call is the host's. Several failures may be chosen, each failing
// once. In place while it lives.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "pc/file_calls.h"

namespace testsupport {

enum class FileCall { kOpenForReading, kRead, kOpenForWriting, kWrite, kSync, kRename, kRemove };

inline const char* callName(FileCall call) {
    switch (call) {
        case FileCall::kOpenForReading: return "open for reading";
        case FileCall::kRead: return "read";
        case FileCall::kOpenForWriting: return "open for writing";
        case FileCall::kWrite: return "write";
        case FileCall::kSync: return "sync";
        case FileCall::kRename: return "rename";
        case FileCall::kRemove: return "remove";
    }
    return "?";
}

// One call to fail. `name`: the name of the file whose call fails, without
// its folder (the file's temporary, ".NAME.tmp...", counts as the file).
struct CallToFail {
    FileCall call;
    std::string name;
    int error;
};

class FailingFileCalls final : public pc::FileCalls {
public:
    FailingFileCalls(FileCall call, std::string name, int error)
        : FailingFileCalls(std::vector<CallToFail>{{call, std::move(name), error}}) {}
    explicit FailingFileCalls(std::vector<CallToFail> calls) : toFail_(std::move(calls)), failed_(toFail_.size()) {
        pc::useFileCalls(this);
    }
    ~FailingFileCalls() override { pc::useFileCalls(nullptr); }
    FailingFileCalls(const FailingFileCalls&) = delete;
    FailingFileCalls& operator=(const FailingFileCalls&) = delete;

    // Every chosen call failed once.
    bool failed() const { return std::all_of(failed_.begin(), failed_.end(), [](bool f) { return f; }); }

    int open(const char* path, int flags, mode_t mode) override {
        const bool writing = (flags & O_ACCMODE) != O_RDONLY;
        if (fails(writing ? FileCall::kOpenForWriting : FileCall::kOpenForReading, path)) return -1;
        return FileCalls::open(path, flags, mode);
    }
    ssize_t read(int fd, void* bytes, std::size_t count) override {
        if (fails(FileCall::kRead, pathOf(fd))) return -1;
        return FileCalls::read(fd, bytes, count);
    }
    ssize_t write(int fd, const void* bytes, std::size_t count) override {
        if (fails(FileCall::kWrite, pathOf(fd))) return -1;
        return FileCalls::write(fd, bytes, count);
    }
    int sync(int fd) override {
        if (fails(FileCall::kSync, pathOf(fd))) return -1;
        return FileCalls::sync(fd);
    }
    int rename(const char* from, const char* to) override {
        if (fails(FileCall::kRename, to)) return -1;
        return FileCalls::rename(from, to);
    }
    int remove(const char* name) override {
        if (fails(FileCall::kRemove, name)) return -1;
        return FileCalls::remove(name);
    }

private:
    static std::string pathOf(int fd) {
        char path[4096];
        const ssize_t size = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
        return size > 0 ? std::string(path, static_cast<std::size_t>(size)) : std::string();
    }

    static bool names(std::string_view path, const std::string& name) {
        const std::string_view base = path.substr(path.rfind('/') + 1);
        return base == name || base.starts_with("." + name + ".tmp");
    }

    bool fails(FileCall call, std::string_view path) {
        for (std::size_t i = 0; i < toFail_.size(); ++i) {
            if (failed_[i] || call != toFail_[i].call || !names(path, toFail_[i].name)) continue;
            failed_[i] = true;
            errno = toFail_[i].error;
            return true;
        }
        return false;
    }

    std::vector<CallToFail> toFail_;
    std::vector<bool> failed_;
};

}  // namespace testsupport
