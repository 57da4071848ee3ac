// DOS file streams on the host: DOS-style paths, text streams with the DOS
// line-end and end-of-file rules, binary reads and writes, and a writer that
// replaces a file only once the new content is safely on disk.
//
// Text streams behave like those of a DOS C library opened in text mode:
// writing turns each line end into CR LF; reading drops every CR byte and
// ends the data at the first byte 0x1A (Ctrl-Z).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pc/file_calls.h"
#include "pc/file_error.h"
#include "pc/temporary_files.h"

namespace pc {

// Where the text of a path came from, which tells how it names a file.
enum class PathOrigin : uint8_t {
    // Typed on the PC or made by the program: a DOS path in code page 437.
    kTyped,
    // A name the host's shell gave: still a DOS path (backslashes, any case),
    // but its bytes are the host's own (UTF-8 as a rule), never code page 437.
    kShell,
    // A path of the host, as the shell gave it: taken exactly as it is.
    kHost,
};

// A path with its origin. Plain text is a typed DOS path.
struct Path {
    Path(const char* path, PathOrigin from = PathOrigin::kTyped) : text(path), origin(from) {}
    Path(std::string path = {}, PathOrigin from = PathOrigin::kTyped) : text(std::move(path)), origin(from) {}
    Path(std::string_view path, PathOrigin from = PathOrigin::kTyped) : text(path), origin(from) {}

    bool operator==(const Path&) const = default;

    std::string text;
    PathOrigin origin = PathOrigin::kTyped;
};

// ".\dat\level1" -> "./dat/level1": every backslash becomes a slash, and,
// as DOS ignored case in names, a part of the path that does not exist as
// written is matched ignoring case (".\DAT\LEVEL1" finds "./dat/level1").
// Names are code page 437 text (what the PC's keyboard types) and go to the
// host in UTF-8 (".\dat\caf\x82" is "./dat/café"); a part that exists on
// the host under its bytes as given is taken as it is.
//
// A name the host's shell gave keeps its bytes (they are the host's own
// already), and a path of the host is taken exactly as it is: see Path.
std::string hostPath(const Path& path);

// How the paths given to this layer are read. The editors take DOS paths
// (above); a command-line tool of the host takes the host's own paths as the
// shell gives them, backslashes and case included, so that an output named
// Out.png never replaces an out.png. Chosen once, before any file is opened.
enum class PathStyle { kDos, kHost };
void setPathStyle(PathStyle style);

// How a program's command-line argument names a file: a path of the host
// when it starts with "./" or "../", or with "/" and holds a further "/" (no
// DOS option looks like that: "/?" and "/h" stay options); otherwise a name
// the shell gave.
PathOrigin commandLineOrigin(std::string_view argument);

// The path's text in the host's characters, to show it (a title, a
// message): a typed path's code page 437 as UTF-8, a host's name as its
// bytes with a replacement mark for what is no UTF-8. Looks at no file.
std::string shownText(const Path& path);

// True when something other than a directory exists at the path (a file the
// program could open). Looks only; creates, opens and changes nothing.
bool fileExists(const Path& path);

// An open host file that closes itself.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

namespace detail {

// Opens an existing file for reading; fails for directories, which a DOS
// open would refuse but a POSIX one accepts.
FileResult<FileDescriptor> openForReading(const Path& path);
}  // namespace detail

// Removes the file.
FileOutcome removeFile(const Path& path);

// What is at the path, following links: nothing, a folder, a regular
// file, or something else (a device, a pipe). Fails when the host can't
// tell: no access to a folder on the way.
enum class FileKind { kNone, kFolder, kRegular, kOther };
FileResult<FileKind> fileKind(const Path& path);

// When the regular file at the path was last changed; nullopt when there is
// no such file.
std::optional<struct timespec> fileModified(const Path& path);

// The file a path names, following links, as the host tells files apart
// (device and number); nullopt when there is none.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t number = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(const Path& path);

// ---- Reading -------------------------------------------------------------

// A text stream for reading, from a file or from bytes in memory.
class TextReader {
public:
    TextReader() = default;
    // Reads the given bytes as if they were a file's content. The bytes are
    // not copied: they must outlive the reader.
    explicit TextReader(std::string_view bytes);

    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Fails when the file can't be opened (missing, a directory, no access).
    FileOutcome open(const Path& path);
    bool isOpen() const { return static_cast<bool>(file_) || memory_; }
    void close();
    // Why the last open failed, or why the input ended early; nothing when
    // nothing failed.
    const std::optional<FileError>& error() const { return error_; }

    // The next byte of the text (0..255), or -1 at the end of the input: the
    // end of the file, the first byte 0x1A, or a read error. CR bytes never
    // come out. Once the end is met every later call answers -1 too.
    int get() {
        while (true) {
            if (pos_ == end_ && !refill()) return -1;
            const auto byte = static_cast<unsigned char>(*pos_++);
            if (byte == kCarriageReturn) continue;
            if (byte == kEndOfText) {
                ended_ = true;
                pos_ = end_;
                return -1;
            }
            return byte;
        }
    }
    // The end of the input was met (a get answered -1).
    bool ended() const { return ended_; }
    // A read error occurred: the input ended early, not at the file's end.
    bool failed() const { return failed_; }

    static constexpr unsigned char kCarriageReturn = 0x0D;
    static constexpr unsigned char kEndOfText = 0x1A;

private:
    bool refill();

    FileDescriptor file_;
    bool memory_ = false;
    std::unique_ptr<char[]> buffer_;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    bool ended_ = false;
    bool failed_ = false;
    std::optional<FileError> error_;
};

// A binary stream for reading.
class BinaryReader {
public:
    // Fails when the file can't be opened (missing, a directory, no
    // access).
    FileOutcome open(const Path& path);
    bool isOpen() const { return static_cast<bool>(file_); }
    void close() { file_.reset(); }
    // Why open or a read failed; nothing when nothing failed.
    const std::optional<FileError>& error() const { return error_; }
    // A read failed: the input ended early, not at the file's end.
    bool failed() const { return failed_; }
    // The file's size when it was opened.
    uint64_t size() const { return size_; }
    // Reads up to count bytes into buffer; answers how many were read (fewer
    // at the end of the file or on a read error, which is then noted).
    std::size_t read(void* buffer, std::size_t count);

private:
    FileDescriptor file_;
    uint64_t size_ = 0;
    bool failed_ = false;
    std::optional<FileError> error_;
};

// ---- Writing -------------------------------------------------------------

// Where written bytes go. Once a write or flush has failed, the sink stays
// failed and later writes are dropped.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(const void* bytes, std::size_t count) = 0;
    // Hands buffered bytes on (to the operating system for files).
    virtual bool flush() = 0;
    virtual bool good() const = 0;
};

// Collects the bytes in memory (tests, tools, fuzzers).
class StringSink final : public ByteSink {
public:
    bool write(const void* bytes, std::size_t count) override;
    bool flush() override { return true; }
    bool good() const override { return true; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Replaces a file safely. open() writes into a new temporary file in the
// target's directory; commit() writes out what is buffered, syncs and closes
// it and only then renames it over the target, and then syncs the folder. If
// anything fails, the temporary file is removed and the earlier file stays
// as it was, byte for byte. A target that is not a regular file (a device
// such as /dev/full) is written in place, as there is nothing to replace.
// A symbolic link is written through: the file it leads to is made or
// replaced, the link stays.
//
// Bytes go through one buffer and reach the file a buffer at a time. No one
// can see a temporary file before commit(), so flush() leaves its bytes in
// the buffer (a save that flushes every line costs no system call a line);
// a file written in place gets its buffered bytes at each flush().
//
//     pc::SafeReplace file;
//     if (!file.open(path)) -> "can't open for writing", file.error() says why
//     ... write through file (binary) or a TextWriter on it ...
//     if (!file.commit())   -> "error writing", file.error() says why
//
// commit() is finish() and publish(): a program that writes several files
// as one finishes them all before it publishes any. The temporary file's
// name is noted (temporary_files.h) from its making until its rename or
// removal. Destroying it without commit() abandons the new content.
class SafeReplace final : public ByteSink {
public:
    SafeReplace() = default;
    ~SafeReplace() override;
    SafeReplace(const SafeReplace&) = delete;
    SafeReplace& operator=(const SafeReplace&) = delete;

    // Fails, touching nothing, where creating the target for writing would
    // fail: no file name, a directory, a missing directory, a file that may
    // not be written.
    FileOutcome open(const Path& path);
    bool isOpen() const { return fd_ >= 0; }
    // Why open, a write or commit failed (the first failure); nothing when
    // nothing failed.
    const std::optional<FileError>& error() const { return error_; }

    bool write(const void* bytes, std::size_t count) override;
    bool flush() override;
    bool good() const override { return fd_ >= 0 && !failed_; }

    // Writes out what is buffered, syncs and closes the new file: true when
    // its whole content is on the disk, still under its temporary name, for
    // publish(). On failure the temporary file is removed. A file written in
    // place is complete once finished.
    FileOutcome finish();
    // Puts the finished file under the target's name and syncs the folder;
    // on failure removes it, the target staying as it was.
    FileOutcome publish();
    // Done when the whole content is in place under the target's name.
    FileOutcome commit();
    // Drops what was written, finished or not; the target stays as it was.
    void abandon();

    // The host path of the file that gets the content (a symbolic link
    // followed to its end), once opened.
    const std::string& target() const { return target_; }
    // The new content's name until publish(); empty for a file written in
    // place.
    const std::string& temporary() const { return temporary_; }

private:
    // Hands the buffered bytes to the file.
    bool writeOut();
    // Notes the first reason of a failure; answers it.
    FileOutcome fail(FileError error);
    // The first failure, or done.
    FileOutcome outcome() const;

    // Starts the disk on what is written so far of a long new file.
    void writeBehind();

    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t buffered_ = 0;
    int64_t written_ = 0;      // bytes handed to the file
    int64_t startedUpTo_ = 0;  // of them, those the disk was started on
    std::string target_;       // host path of the file to replace
    std::string temporary_;    // empty when writing in place
    int note_ = -1;            // the temporary file's note for signals
    bool finished_ = false;    // finish() succeeded, publish() not yet called
    bool failed_ = false;
    std::optional<FileError> error_;
};

// A text stream for writing onto a sink: every '\n' goes out as CR LF.
class TextWriter {
public:
    explicit TextWriter(ByteSink& sink) : sink_(sink) {}

    void write(std::string_view text);
    void put(char c) { write(std::string_view(&c, 1)); }
    void endLine() { put('\n'); }
    bool flush() { return sink_.flush(); }
    // No write or flush has failed so far.
    bool good() const { return sink_.good(); }

private:
    ByteSink& sink_;
};

}  // namespace pc
