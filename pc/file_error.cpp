/*
 * Turns a failed file step into the text a message or log shows, preferring the program's own
 * detail, then the system's wording of errno, then a generic "<step> failed".
 */
#include "pc/file_error.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace pc {

std::string_view stepName(FileStep step) {
    switch (step) {
        case FileStep::kOpen: return "open";
        case FileStep::kLook: return "look";
        case FileStep::kRead: return "read";
        case FileStep::kWrite: return "write";
        case FileStep::kSync: return "sync";
        case FileStep::kClose: return "close";
        case FileStep::kRename: return "rename";
        case FileStep::kLink: return "link";
        case FileStep::kRemove: return "remove";
    }
    // Reached only for a FileStep value outside the enumerators.
    return "file step";
}

// Reads errno at the moment of the call, so it must come right after the failing call, before
// anything else can change errno.
FileError FileError::ofCall(FileStep step) { return {step, errno, {}}; }

std::string FileError::reason() const {
    if (!detail.empty()) return detail;
    // Number 0 means the host gave no reason, so it falls through to the generic wording.
    if (number != 0) return std::strerror(number);
    return std::string(stepName(step)) + " failed";
}

std::ostream& operator<<(std::ostream& out, const FileError& error) {
    return out << stepName(error.step) << ": " << error.reason();
}

}  // namespace pc
