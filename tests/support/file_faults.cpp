/*
 * Sets up file failures for tests, and each one lasts only as long as the object that set it up.
 * FileSizeLimit lowers this process's file size limit. ReadOnlyFolder makes a folder unwritable
 * through its mode and, where that is not enough, through the immutable flag. SmallFileSystem
 * mounts a small tmpfs in a private mount namespace. Each constructor changes the system and each
 * destructor puts back what it changed. folderContents gives a comparable picture of a folder, so
 * a test can take one before a failing save and one after.
 */
#include "tests/support/file_faults.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace testsupport {

namespace fs = std::filesystem;

// ---- FileSizeLimit -----------------------------------------------------------

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    // With SIGXFSZ ignored, a write past the limit returns EFBIG instead of ending the process
    // with that signal.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // Only the soft limit changes. The hard limit stays as it was, so the destructor can raise the
    // soft limit again.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    // The limit is restored before the handler, so no write can pass the lowered limit while the
    // default handler is back in place.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

// ---- ReadOnlyFolder ----------------------------------------------------------

ReadOnlyFolder::ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
    // Only the write bits are removed. Search and read bits stay, so the folder's files can still
    // be opened.
    fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The probe still succeeds when the process is exempt from mode checks, as root is. Only then
    // is the immutable flag set, and immutable_ records whether that worked.
    if (canCreateIn()) immutable_ = setImmutable(true);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // The flag comes off before the mode is changed, because an immutable folder's mode cannot be
    // changed.
    if (immutable_) setImmutable(false);
    std::error_code ignored;
    // Only owner_write is added back, whatever the group and others bits were before.
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add, ignored);
}

bool ReadOnlyFolder::canCreateIn() const {
    // A create that succeeds leaves the probe behind, so it is removed right away. Otherwise the
    // folder's contents would change and readOnly() would alter what it tests.
    const fs::path probe = folder_ / ".probe";
    const bool created = static_cast<bool>(std::ofstream(probe));
    if (created) {
        std::error_code ignored;
        fs::remove(probe, ignored);
    }
    return created;
}

std::string ReadOnlyFolder::refusal() const {
    const fs::path probe = folder_ / ".probe";
    // O_EXCL makes the call fail on an existing .probe instead of opening it, so errno comes from
    // the attempt to create a new file.
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return std::strerror(errno);
    close(fd);
    std::error_code ignored;
    fs::remove(probe, ignored);
    return "(a file could be created)";
}

// Reads the folder's inode flags and writes them back with only the immutable bit changed, so any
// other flags are kept. It returns false when the folder cannot be opened or either ioctl is
// refused.
bool ReadOnlyFolder::setImmutable(bool on) const {
    const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

// ---- SmallFileSystem ---------------------------------------------------------

namespace {

// Moves this process into a mount namespace of its own (once), in which
// mounts do not propagate back: what the tests mount stays theirs.
bool ownMountNamespace(std::string& whyNot) {
    // The function-local static runs the lambda once per process. Later calls return the first
    // attempt's result, including its failure text.
    static const std::string failure = []() -> std::string {
        if (unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        // After unshare the new namespace still shares propagation with the old one. Marking every
        // mount under / private, recursively, keeps later mounts out of the parent namespace.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("making mounts private: ") + std::strerror(errno);
        return {};
    }();
    whyNot = failure;
    return failure.empty();
}

}  // namespace

SmallFileSystem::SmallFileSystem(fs::path at, std::size_t bytes) : at_(std::move(at)) {
    if (!ownMountNamespace(whyNot_)) return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=755";
    // tmpfs has no device, so the first argument is only the label the mount shows. MS_NOSUID and
    // MS_NODEV keep setuid bits and device files from having any effect on it.
    if (mount("quobble-small", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        whyNot_ = std::string("mounting tmpfs: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallFileSystem::~SmallFileSystem() {
    // MNT_DETACH unmounts at once even while files inside are still open.
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
}

std::size_t SmallFileSystem::freeBytes() const {
    struct statvfs info {};
    if (statvfs(at_.c_str(), &info) != 0) return 0;
    // f_bavail counts the blocks available to an unprivileged writer, and f_frsize is their size.
    // A failed statvfs reads as 0 free bytes.
    return static_cast<std::size_t>(info.f_bavail) * info.f_frsize;
}

bool SmallFileSystem::fill(const std::string& name, std::size_t leaveFree) const {
    if (!mounted_) return false;
    const std::size_t free = freeBytes();
    // Already at or under leaveFree counts as success, and no file is created.
    if (free <= leaveFree) return true;
    const int fd = open((at_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    // 4096 bytes of zeros are written per call. With 1,048,576 bytes free and leaveFree 8,192, the
    // loop writes 254 full chunks.
    static const std::array<char, 4096> zeros{};
    std::size_t left = free - leaveFree;
    while (left > 0) {
        const ssize_t n = write(fd, zeros.data(), std::min(left, zeros.size()));
        // A short or failed write, ENOSPC included, ends the loop. The result is decided by
        // measuring again, not by how many bytes were written.
        if (n <= 0) break;  // full: what was asked for is taken
        left -= static_cast<std::size_t>(n);
    }
    close(fd);
    // The file system may count space in whole blocks, so success is judged by the free space it
    // reports afterwards.
    return freeBytes() <= leaveFree;
}

// ---- folderContents ----------------------------------------------------------

std::map<std::string, std::string> folderContents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    // The iterator includes subfolders and their contents. Any error while walking throws, because
    // no error_code is passed.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Paths are relative to the folder, and std::map keeps them sorted, so two snapshots
        // compare equal regardless of the order in which the entries were found.
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_directory()) {
            contents[name] = "<folder>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            contents[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return contents;
}

}  // namespace testsupport
