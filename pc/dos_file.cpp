#include "pc/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "pc/code_page_437.h"
#include "pc/file_calls.h"

namespace pc {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kWriteChunk = 64 * 1024;


std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder's entries reach the disk, the renamed one with them, so that a
// power cut after a save can't bring back the old file. The new content is
// in place by then whatever this answers, so a folder that can't be synced
// (some file systems refuse) fails nothing.
void syncFolder(const std::string& folder) {
    const FileDescriptor fd(fileCalls().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) fileCalls().sync(fd.get());
}

// A symbolic link is written through, as opening it for writing would: the
// file at the end of the chain of links is made or replaced, never a link,
// and a link that leads nowhere yet makes the file it names. A relative
// target is read from the link's own folder. Fails for a chain longer
// than the host would follow, or a link that can't be read.
FileOutcome followLinks(std::string& path) {
    constexpr int kMostLinks = 40;  // what Linux follows before ELOOP
    for (int links = 0;; ++links) {
        struct stat info {};
        if (fileCalls().lstat(path.c_str(), info) != 0 || !S_ISLNK(info.st_mode)) return {};
        if (links == kMostLinks) return FileError{FileStep::kLook, ELOOP, {}};
        const std::optional<std::string> target = fileCalls().readLink(path.c_str());
        if (!target) return FileError::ofCall(FileStep::kLook);
        if (target->empty()) return FileError{FileStep::kLook, ENOENT, {}};
        const std::string folder = directoryOf(path);
        path = target->starts_with('/') ? *target : (folder == "/" ? folder : folder + "/") + *target;
    }
}

// Creates a new, empty temporary file next to the target and opens it; its
// name is noted for signals (`note`) before the file is there.
FileResult<int> createTemporary(const std::string& target, const struct stat* existing, std::string& name, int& note) {
    static unsigned counter = 0;
    // Short names: the target's own name may already be as long as the host
    // allows, and a temporary named after it would then not fit.
    std::string base = baseNameOf(target).substr(0, 32);
    const std::string stem = directoryOf(target) + "/." + base + ".tmp" + std::to_string(getpid()) + "-";
    const mode_t mode = existing ? (existing->st_mode & 07777) : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + std::to_string(counter++);
        note = noteTemporary(name.c_str());
        const int fd = fileCalls().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            FileError error = FileError::ofCall(FileStep::kOpen);
            forgetTemporary(note);
            note = -1;
            if (error.number == EEXIST && attempt + 1 < 100) continue;
            name.clear();
            return error;
        }
        // Keep what the replaced file had; the creation mask may have
        // narrowed the mode, and the owner may be another user.
        if (existing) fileCalls().keepModeAndOwner(fd, *existing);
        return fd;
    }
    name.clear();
    return FileError{FileStep::kOpen, EEXIST, {}};
}

}  // namespace

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The entry of the directory whose name equals name but for case, or name
// itself when there is none (the first one in name order, if several).
std::string entryIgnoringCase(const std::string& directory, const std::string& name) {
    const auto names = fileCalls().list(directory.empty() ? "." : directory.c_str());
    if (!names) return name;
    std::string found;
    for (const std::string& candidate : *names)
        if (sameIgnoringCase(candidate, name) && (found.empty() || candidate < found)) found = candidate;
    return found.empty() ? name : found;
}

}  // namespace

namespace {
PathStyle pathStyle = PathStyle::kDos;
}  // namespace

void setPathStyle(PathStyle style) { pathStyle = style; }

std::string hostPath(const Path& given) {
    if (pathStyle == PathStyle::kHost || given.origin == PathOrigin::kHost) return given.text;
    std::string path(given.text);
    std::replace(path.begin(), path.end(), '\\', '/');

    // Names typed on the PC are code page 437 text; the host names files in
    // UTF-8, so "café" typed in the prompt is "café" in the file manager.
    // A part that exists only under its bytes as they are (a name from the
    // command line, which the host's shell gave in UTF-8) is taken as it is.
    // A name known to come from the shell is the host's text throughout.
    //
    // DOS names ignore case: a name typed as LEVEL1 finds level1. Each part
    // of the path that does not exist as written is looked up ignoring
    // case; once a part is missing, the rest stays as written.
    const bool typed = given.origin == PathOrigin::kTyped;
    const auto toHost = [typed](const std::string& text) { return typed ? codePage437ToUtf8(text) : text; };
    std::string resolved;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string asGiven = path.substr(start, slash - start);
        std::string part = toHost(asGiven);
        const std::string directory = resolved;
        if (!part.empty() && part != "." && part != "..") {
            struct stat info {};
            if (fileCalls().lstat((directory + part).c_str(), info) != 0) {
                if (part != asGiven && fileCalls().lstat((directory + asGiven).c_str(), info) == 0) {
                    part = asGiven;
                } else {
                    part = entryIgnoringCase(directory, part);
                    if (fileCalls().lstat((directory + part).c_str(), info) != 0) {
                        resolved += toHost(path.substr(start));
                        return resolved;
                    }
                }
            }
        }
        resolved += part;
        if (slash < path.size()) resolved += '/';
        start = slash + 1;
    }
    return resolved;
}

PathOrigin commandLineOrigin(std::string_view argument) {
    const bool relative = argument.starts_with("./") || argument.starts_with("../");
    const bool absolute = argument.starts_with('/') && argument.find('/', 1) != std::string_view::npos;
    return relative || absolute ? PathOrigin::kHost : PathOrigin::kShell;
}

std::string shownText(const Path& path) {
    return path.origin == PathOrigin::kTyped ? codePage437ToUtf8(path.text) : shownHostText(path.text);
}

bool fileExists(const Path& path) {
    struct stat info {};
    return fileCalls().stat(hostPath(path).c_str(), info) == 0 && !S_ISDIR(info.st_mode);
}

FileOutcome removeFile(const Path& path) {
    if (fileCalls().remove(hostPath(path).c_str()) == 0) return {};
    return FileError::ofCall(FileStep::kRemove);
}

FileResult<FileKind> fileKind(const Path& path) {
    struct stat info {};
    if (fileCalls().stat(hostPath(path).c_str(), info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileKind::kNone;
        return FileError::ofCall(FileStep::kLook);
    }
    if (S_ISDIR(info.st_mode)) return FileKind::kFolder;
    return S_ISREG(info.st_mode) ? FileKind::kRegular : FileKind::kOther;
}

std::optional<struct timespec> fileModified(const Path& path) {
    struct stat info {};
    if (fileCalls().stat(hostPath(path).c_str(), info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return info.st_mtim;
}

std::optional<FileIdentity> fileIdentity(const Path& path) {
    struct stat info {};
    if (fileCalls().stat(hostPath(path).c_str(), info) != 0) return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

namespace detail {
FileResult<FileDescriptor> openForReading(const Path& path) {
    FileDescriptor file(fileCalls().open(hostPath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return FileError::ofCall(FileStep::kOpen);
    struct stat info {};
    if (fileCalls().fstat(file.get(), info) == 0 && S_ISDIR(info.st_mode)) return FileError{FileStep::kOpen, EISDIR, {}};
    return file;
}
}  // namespace detail

// ---- TextReader ----------------------------------------------------------

TextReader::TextReader(std::string_view bytes)
    : memory_(true), pos_(bytes.data()), end_(bytes.data() + bytes.size()) {}

FileOutcome TextReader::open(const Path& path) {
    close();
    FileResult<FileDescriptor> opened = detail::openForReading(path);
    if (!opened) {
        error_ = opened.error();
        return opened.error();
    }
    buffer_.reset(new (std::nothrow) char[kReadChunk]);
    if (!buffer_) {
        error_ = FileError{FileStep::kOpen, ENOMEM, {}};
        return *error_;
    }
    file_ = std::move(*opened);
    return {};
}

void TextReader::close() {
    file_.reset();
    memory_ = false;
    buffer_.reset();
    pos_ = end_ = nullptr;
    ended_ = false;
    failed_ = false;
    error_.reset();
}

bool TextReader::refill() {
    while (!ended_ && file_) {
        const ssize_t count = fileCalls().read(file_.get(), buffer_.get(), kReadChunk);
        if (count > 0) {
            pos_ = buffer_.get();
            end_ = pos_ + count;
            return true;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            failed_ = true;
            error_ = FileError::ofCall(FileStep::kRead);
        }
        break;
    }
    ended_ = true;
    return false;
}

// ---- BinaryReader --------------------------------------------------------

FileOutcome BinaryReader::open(const Path& path) {
    failed_ = false;
    size_ = 0;
    error_.reset();
    FileResult<FileDescriptor> opened = detail::openForReading(path);
    if (!opened) {
        file_.reset();
        error_ = opened.error();
        return opened.error();
    }
    file_ = std::move(*opened);
    struct stat info {};
    if (fileCalls().fstat(file_.get(), info) == 0 && info.st_size > 0) size_ = static_cast<uint64_t>(info.st_size);
    return {};
}

std::size_t BinaryReader::read(void* buffer, std::size_t count) {
    std::size_t done = 0;
    while (file_ && !failed_ && done < count) {
        const ssize_t got = fileCalls().read(file_.get(), static_cast<char*>(buffer) + done, count - done);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            failed_ = true;
            error_ = FileError::ofCall(FileStep::kRead);
        }
        break;
    }
    return done;
}

// ---- Sinks -----------------------------------------------------------------

bool StringSink::write(const void* bytes, std::size_t count) {
    bytes_.append(static_cast<const char*>(bytes), count);
    return true;
}

SafeReplace::~SafeReplace() { abandon(); }

FileOutcome SafeReplace::open(const Path& path) {
    abandon();
    failed_ = false;
    error_.reset();
    written_ = 0;
    startedUpTo_ = 0;
    target_ = hostPath(path);
    // No file name: the path names a folder, or nothing at all.
    if (target_.empty()) return fail({FileStep::kOpen, ENOENT, {}});
    if (target_.back() == '/') return fail({FileStep::kOpen, EISDIR, {}});
    if (const FileOutcome followed = followLinks(target_); !followed) return fail(followed.error());
    if (target_.back() == '/') return fail({FileStep::kOpen, EISDIR, {}});

    struct stat info {};
    const bool exists = fileCalls().stat(target_.c_str(), info) == 0;
    if (!exists && errno != ENOENT) return fail(FileError::ofCall(FileStep::kLook));
    if (exists && S_ISDIR(info.st_mode)) return fail({FileStep::kOpen, EISDIR, {}});
    buffer_.reset(new (std::nothrow) char[kWriteChunk]);
    if (!buffer_) return fail({FileStep::kOpen, ENOMEM, {}});
    FileResult<int> opened = FileError{FileStep::kOpen, 0, {}};
    if (exists && !S_ISREG(info.st_mode)) {
        // A device or a pipe: nothing to replace, write straight to it.
        const int fd = fileCalls().open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        opened = fd >= 0 ? FileResult<int>(fd) : FileError::ofCall(FileStep::kOpen);
    } else if (!exists || fileCalls().mayWrite(target_.c_str()) == 0) {
        opened = createTemporary(target_, exists ? &info : nullptr, temporary_, note_);
    } else {
        opened = FileError::ofCall(FileStep::kOpen);
    }
    if (opened) {
        fd_ = *opened;
        return {};
    }
    buffer_.reset();
    return fail(opened.error());
}

FileOutcome SafeReplace::fail(FileError error) {
    if (!error_) {
        // A step that failed without a reason failed all the same.
        if (error.number == 0 && error.detail.empty()) error.number = EIO;
        error_ = std::move(error);
    }
    return *error_;
}

FileOutcome SafeReplace::outcome() const { return error_ ? FileOutcome(*error_) : FileOutcome(); }

bool SafeReplace::write(const void* bytes, std::size_t count) {
    const char* from = static_cast<const char*>(bytes);
    while (good() && count > 0) {
        if (buffered_ == kWriteChunk && !writeOut()) break;
        const std::size_t part = std::min(count, kWriteChunk - buffered_);
        std::memcpy(buffer_.get() + buffered_, from, part);
        buffered_ += part;
        from += part;
        count -= part;
    }
    return good();
}

bool SafeReplace::writeOut() {
    const char* from = buffer_.get();
    while (good() && buffered_ > 0) {
        const ssize_t written = fileCalls().write(fd_, from, buffered_);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // Nothing written and no error: the device took no more.
            static_cast<void>(fail(written < 0 ? FileError::ofCall(FileStep::kWrite) : FileError{FileStep::kWrite, ENOSPC, {}}));
            failed_ = true;
            break;
        }
        from += written;
        buffered_ -= static_cast<std::size_t>(written);
        written_ += written;
    }
    writeBehind();
    return good();
}

void SafeReplace::writeBehind() {
    // A new file is synced before it takes the target's name. Started on
    // every few megabytes as they are written, the disk works while the
    // rest is made, and the sync waits for little more than the last of it.
    constexpr int64_t kWriteBehind = int64_t{8} << 20;
    if (temporary_.empty() || written_ - startedUpTo_ < kWriteBehind) return;
    // Only a start: a failure shows in the sync, which waits for it all.
    static_cast<void>(fileCalls().startWriting(fd_, startedUpTo_, written_ - startedUpTo_));
    startedUpTo_ = written_;
}

bool SafeReplace::flush() {
    if (!good()) return false;
    return temporary_.empty() ? writeOut() : true;
}

FileOutcome SafeReplace::finish() {
    // Nothing open: never opened, or finished already.
    if (fd_ < 0) return fail({FileStep::kWrite, EBADF, {}});
    bool ok = writeOut();
    if (ok && !temporary_.empty() && fileCalls().sync(fd_) != 0) {
        static_cast<void>(fail(FileError::ofCall(FileStep::kSync)));
        ok = false;
    }
    if (fileCalls().close(fd_) != 0 && ok) {
        static_cast<void>(fail(FileError::ofCall(FileStep::kClose)));
        ok = false;
    }
    fd_ = -1;
    buffer_.reset();
    buffered_ = 0;
    if (!ok) abandon();
    finished_ = ok;
    return outcome();
}

FileOutcome SafeReplace::publish() {
    if (!finished_) return fail({FileStep::kRename, EBADF, {}});
    finished_ = false;
    if (temporary_.empty()) return {};
    if (fileCalls().rename(temporary_.c_str(), target_.c_str()) != 0) {
        const FileOutcome failed = fail(FileError::ofCall(FileStep::kRename));
        abandon();
        return failed;
    }
    forgetTemporary(note_);
    note_ = -1;
    temporary_.clear();
    syncFolder(directoryOf(target_));
    return {};
}

FileOutcome SafeReplace::commit() {
    if (FileOutcome finished = finish(); !finished) return finished;
    return publish();
}

void SafeReplace::abandon() {
    if (fd_ >= 0) fileCalls().close(fd_);
    fd_ = -1;
    buffer_.reset();
    buffered_ = 0;
    finished_ = false;
    if (!temporary_.empty()) fileCalls().remove(temporary_.c_str());
    forgetTemporary(note_);
    note_ = -1;
    temporary_.clear();
}

// ---- TextWriter ------------------------------------------------------------

void TextWriter::write(std::string_view text) {
    // Converted into a piece of its own first, so that a line goes to the
    // sink in one write with its line end; a long run without a line end
    // goes straight.
    std::array<char, 512> piece;
    std::size_t used = 0;
    const auto send = [&] {
        if (used > 0) sink_.write(piece.data(), used);
        used = 0;
    };
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::size_t plain = newline == std::string_view::npos ? text.size() : newline;
        if (plain > piece.size() - used) {
            send();
            sink_.write(text.data(), plain);
        } else {
            std::memcpy(piece.data() + used, text.data(), plain);
            used += plain;
        }
        if (newline == std::string_view::npos) break;
        if (piece.size() - used < 2) send();
        piece[used++] = '\r';
        piece[used++] = '\n';
        text.remove_prefix(newline + 1);
    }
    send();
}

}  // namespace pc
