/*
 * Every POSIX file operation is routed through one replaceable object: the base class passes each
 * call straight to the C library, and a namespace-level pointer chooses which object fileCalls()
 * hands out. It starts at the built-in hostCalls; useFileCalls() swaps in another and puts
 * hostCalls back when given nullptr. A failure keeps the system call's -1 or nullopt with errno as
 * it left it, except readLink's own length check.
 */
#include "pc/file_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

namespace pc {

namespace {
FileCalls hostCalls;
// Never null: useFileCalls replaces a nullptr with &hostCalls, so fileCalls() can always
// dereference it.
FileCalls* current = &hostCalls;
}  // namespace

int FileCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int FileCalls::close(int fd) { return ::close(fd); }

ssize_t FileCalls::read(int fd, void* bytes, std::size_t count) { return ::read(fd, bytes, count); }

ssize_t FileCalls::write(int fd, const void* bytes, std::size_t count) { return ::write(fd, bytes, count); }

int FileCalls::stat(const char* path, struct stat& info) { return ::stat(path, &info); }

int FileCalls::lstat(const char* path, struct stat& info) { return ::lstat(path, &info); }

int FileCalls::fstat(int fd, struct stat& info) { return ::fstat(fd, &info); }

int FileCalls::mayWrite(const char* path) { return ::access(path, W_OK); }

std::optional<std::string> FileCalls::readLink(const char* path) {
    // readlink writes no terminating NUL and reports only how many bytes it placed, so the buffer
    // starts at PATH_MAX bytes and is trimmed afterwards.
    std::string target(PATH_MAX, '\0');
    const ssize_t size = ::readlink(path, target.data(), target.size());
    if (size < 0) return std::nullopt;
    // A result that fills the whole buffer may be cut short, so it is refused with ENAMETOOLONG
    // rather than returned incomplete.
    if (static_cast<std::size_t>(size) >= target.size()) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(size));
    return target;
}

std::optional<std::vector<std::string>> FileCalls::list(const char* folder) {
    DIR* dir = ::opendir(folder);
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        // Only the entries themselves are kept; the order is whatever readdir returns.
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

int FileCalls::sync(int fd) { return fsync(fd); }

int FileCalls::rename(const char* from, const char* to) { return std::rename(from, to); }

int FileCalls::link(const char* existing, const char* name) { return ::link(existing, name); }

int FileCalls::remove(const char* name) { return ::unlink(name); }

// The parameters go unused where sync_file_range is absent, and that branch answers 0 as if the
// request had been made.
int FileCalls::startWriting([[maybe_unused]] int fd, [[maybe_unused]] int64_t from, [[maybe_unused]] int64_t count) {
#if defined(__linux__) && defined(SYNC_FILE_RANGE_WRITE)
    return sync_file_range(fd, static_cast<off64_t>(from), static_cast<off64_t>(count), SYNC_FILE_RANGE_WRITE);
#else
    return 0;
#endif
}

// 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits of
// st_mode; both results are thrown away, so a failed chown leaves the new file's owner unchanged.
void FileCalls::keepModeAndOwner(int fd, const struct stat& of) {
    (void)::fchmod(fd, of.st_mode & 07777);
    (void)::fchown(fd, of.st_uid, of.st_gid);
}

FileCalls& fileCalls() { return *current; }

void useFileCalls(FileCalls* calls) { current = calls ? calls : &hostCalls; }

}  // namespace pc
