// The host's files: every call by which the programs open, read, write,
// look at, list, sync, rename and remove files goes through here. Each host
// puts its own in place with its backend (the browser keeps its files in
// storage and writes them back there when one is put in place or taken
// away); a test puts its own in front of the host's to see what is called,
// on what and in what order, or to make one fail as a full or failing disk
// would. Nothing above this layer calls the C library's file functions.
//
// Each call answers as the POSIX call it stands for: -1 (or nullopt) with
// errno set when it fails.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pc {

class FileCalls {
public:
    virtual ~FileCalls() = default;

    // open(2): a descriptor of the file, opened as flags say.
    virtual int open(const char* path, int flags, mode_t mode = 0);
    virtual int close(int fd);
    // Takes bytes from the file: read, answering how many it gave, 0 at the
    // end, or -1.
    virtual ssize_t read(int fd, void* bytes, std::size_t count);
    // Hands bytes to the file: write, answering how many it took or -1.
    virtual ssize_t write(int fd, const void* bytes, std::size_t count);
    // What the path names, following links (stat) or not (lstat); and what
    // an open file is (fstat).
    virtual int stat(const char* path, struct stat& info);
    virtual int lstat(const char* path, struct stat& info);
    virtual int fstat(int fd, struct stat& info);
    // The file may be written by this program: access(W_OK).
    virtual int mayWrite(const char* path);
    // The target of a symbolic link, as written in it.
    virtual std::optional<std::string> readLink(const char* path);
    // The names in a folder, "." and ".." left out, in the host's order.
    virtual std::optional<std::vector<std::string>> list(const char* folder);
    // What is written to the file (or the folder's entries) reaches the
    // disk: fsync.
    virtual int sync(int fd);
    virtual int rename(const char* from, const char* to);
    // A second name for an existing file: link (no symbolic link followed).
    virtual int link(const char* existing, const char* name);
    // Removes a name of a file: unlink.
    virtual int remove(const char* name);
    // The disk starts writing count bytes of the file from offset `from`,
    // without waiting for them (sync_file_range); nothing where the host
    // has no such call.
    virtual int startWriting(int fd, int64_t from, int64_t count);
    // Changes the mode and owner of a new file to those of the one it
    // replaces (fchmod, fchown); what fails is left as it is.
    virtual void keepModeAndOwner(int fd, const struct stat& of);
};

// The calls in use: the host's unless a host or a test put others in.
FileCalls& fileCalls();
// Puts calls in (not owned); nullptr goes back to the host's.
void useFileCalls(FileCalls* calls);

// An open file descriptor that closes itself through the file calls.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1) {
        if (fd_ >= 0) fileCalls().close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

}  // namespace pc
