// Why a file step failed, carried from the call that failed to whatever
// tells the user: the step, the host's error number and, where the reason
// is not the host's (a file that holds no board), a detail in words. The
// text a message shows for it is made in one place, reason().
//
//     pc::FileOutcome saved = file.commit();
//     if (!saved) report(saved.error().reason());   // "No space left on device"
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace pc {

// The kind of call that failed.
enum class FileStep : uint8_t { kOpen, kLook, kRead, kWrite, kSync, kClose, kRename, kLink, kRemove };

// "open", "look", "read", "write", "sync", "close", "rename", "link", "remove".
std::string_view stepName(FileStep step);

struct FileError {
    FileStep step = FileStep::kOpen;
    // The host's error number (errno); 0 when it gave none.
    int number = 0;
    // The reason in words, where it is the program's own, not the host's.
    std::string detail;

    // The step that just failed, with the error number the host set for it.
    static FileError ofCall(FileStep step);

    // Why, in the system's words ("No space left on device"); the detail
    // when there is one; "write failed" and so on when the host said
    // nothing.
    std::string reason() const;

    bool operator==(const FileError&) const = default;
};

// "rename: Invalid cross-device link", for logs and test failures.
std::ostream& operator<<(std::ostream& out, const FileError& error);

// What a file step answers: done, or why not. Tested as a bool.
class [[nodiscard]] FileOutcome {
public:
    FileOutcome() = default;
    FileOutcome(FileError error) : error_(std::move(error)) {}

    explicit operator bool() const { return !error_; }
    // Why it failed; only for an outcome that failed.
    const FileError& error() const { return *error_; }

private:
    std::optional<FileError> error_;
};

// A value a file step made, or why it could not be made.
template <typename T>
class [[nodiscard]] FileResult {
public:
    FileResult(T value) : held_(std::in_place_index<0>, std::move(value)) {}
    FileResult(FileError error) : held_(std::in_place_index<1>, std::move(error)) {}

    explicit operator bool() const { return held_.index() == 0; }
    T& operator*() { return std::get<0>(held_); }
    const T& operator*() const { return std::get<0>(held_); }
    T* operator->() { return &std::get<0>(held_); }
    const T* operator->() const { return &std::get<0>(held_); }
    // Why it failed; only for a result that failed.
    const FileError& error() const { return std::get<1>(held_); }
    // The outcome without the value.
    FileOutcome outcome() const { return *this ? FileOutcome() : FileOutcome(error()); }

private:
    std::variant<T, FileError> held_;
};

}  // namespace pc
