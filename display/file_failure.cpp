/*
 * Writes one standard-error line naming the program, the step, and the file with its failure
 * reason; a report built without a stream says nothing.
 */
#include "display/file_failure.h"

#include "display/recovery_copy.h"

namespace display {

void FileFailureReport::tell(FileStep step, const pc::Path& file, const pc::FileError& error) const {
    if (!err_) return;
    const std::string_view doing = step == FileStep::kLoading ? "loading" : "saving";
    if (file.text.empty())
        *err_ << program_ << ": " << doing << ": no file name" << std::endl;
    else
        *err_ << program_ << ": " << doing << " " << shownPath(file) << ": " << error.reason() << std::endl;
}

}  // namespace display
