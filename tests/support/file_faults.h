// Saves that fail the way they fail on users' machines, for the editors'
// tests: a disk that fills up, a folder nothing may be created in; and a
// way to see that a failed save left a folder exactly as it was.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

// While it lives, files of this process may not grow past `bytes`: a write
// past it fails (EFBIG) as on a full disk, instead of killing the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// While it lives, nothing can be created in, removed from or renamed in the
// folder: read-only by its mode and, where that does not stop this user
// (root), marked immutable as well (chattr +i). readOnly() says whether it
// worked; the folder is writable again afterwards.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool readOnly() const { return !canCreateIn(); }
    // The system's reason for refusing a new file in it, as a program is
    // told it ("Permission denied"; for root, "Operation not permitted").
    std::string refusal() const;

private:
    bool canCreateIn() const;
    bool setImmutable(bool on) const;

    std::filesystem::path folder_;
    bool immutable_ = false;
};

// While it lives, a file system of only `bytes` bytes (tmpfs) is mounted
// over the folder `at`, which must exist; what the folder held is hidden
// meanwhile. The mount is made in a mount namespace of this process's own,
// so nothing else sees it and it goes with the process even if a test
// crashes. Mounting needs the right to (root): mounted() says whether it
// is there and whyNot() why not.
class SmallFileSystem {
public:
    SmallFileSystem(std::filesystem::path at, std::size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }

    // Takes up the free space with the file `name` until at most
    // `leaveFree` bytes are left; false when it could not.
    bool fill(const std::string& name, std::size_t leaveFree = 0) const;
    std::size_t freeBytes() const;

private:
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string whyNot_;
};

// Everything below a folder, by path relative to it: a file's bytes, or
// "<folder>" for a folder. Two of them compare equal when nothing was
// changed, added or left behind.
std::map<std::string, std::string> folderContents(const std::filesystem::path& folder);

}  // namespace testsupport
