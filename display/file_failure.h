// Why a file could not be loaded or saved, told on standard error in one
// line with the file and the system's reason, so that the user can mend it:
//
//     quoboard: saving dat/level1: No space left on device
//
// The screen keeps its own short messages ("Error Writing File"); the line
// comes on top of them.
#pragma once

#include <cerrno>
#include <ostream>
#include <string>
#include <string_view>

#include "pc/dos_file.h"

namespace display {

enum class FileStep { kLoading, kSaving };

// A name longer than the editor can keep, refused before any file is
// opened, as the host refuses a name it can't take.
inline pc::FileError nameTooLong() { return {pc::FileStep::kOpen, ENAMETOOLONG, {}}; }

class FileFailureReport {
public:
    // Tells no one: the parts of an editor tried on their own.
    FileFailureReport() = default;
    FileFailureReport(std::string_view program, std::ostream& err) : program_(program), err_(&err) {}

    // The reason is the failure's (pc::FileError::reason). A file without a
    // name (an empty path: nothing was named, or the name prompt was left
    // empty) gets "no file name" for its reason.
    void tell(FileStep step, const pc::Path& file, const pc::FileError& error) const;

private:
    std::string program_;
    std::ostream* err_ = nullptr;
};

}  // namespace display
