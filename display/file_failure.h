// Why a file could not be loaded or saved, told on standard error in one
// line with the file and the system's reason, so that the user can mend it:
//
//     quoboard: saving dat/level1: No space left on device
//
// The screen keeps its own short messages ("Error Writing File"); the line
// comes on top of them.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "pc/dos_file.h"

namespace display {

enum class FileStep { kLoading, kSaving };

class FileFailureReport {
public:
    // Tells no one: the parts of an editor tried on their own.
    FileFailureReport() = default;
    FileFailureReport(std::string_view program, std::ostream& err) : program_(program), err_(&err) {}

    // A file without a name (an empty path: nothing was named, or the name
    // prompt was left empty) gets "no file name" for its reason.
    void tell(FileStep step, const pc::Path& file, std::string_view reason) const;
    // The reason for an error number of the file streams (pc::reasonText).
    void tell(FileStep step, const pc::Path& file, int error) const;

private:
    std::string program_;
    std::ostream* err_ = nullptr;
};

}  // namespace display
