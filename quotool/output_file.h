// Every file quotool writes goes through the editors' safe replace: the new
// content lands under the file's name only once it is whole on disk, and a
// failure leaves the old file as it was. No output may be one of the run's
// inputs or another of its outputs, however it is named (another spelling of
// the path, a symbolic or hard link): that is refused before anything is
// written.
#pragma once

#include <span>
#include <string>

#include "pc/dos_file.h"

namespace quotool {

// kDone when every output is a file of its own; otherwise says which output
// is which input ("OUT: is the input IN, not written") and answers kFailed.
int checkOutputs(std::span<const std::string> inputs, std::span<const std::string> outputs);

// One output file, written through the safe replace. Messages go to
// standard error as "quotool: PATH: ...".
class OutputFile final : public pc::ByteSink {
public:
    // False (with a message) when the file can't be created for writing.
    [[nodiscard]] bool open(const std::string& path);

    bool write(const void* bytes, std::size_t count) override;
    bool flush() override;
    bool good() const override { return file_.good(); }
    // Puts the whole content in place; false (with a message) when it could
    // not be written, and the old file is then as it was.
    [[nodiscard]] bool commit();
    // Drops what was written.
    void abandon() { file_.abandon(); }
    const std::string& path() const { return path_; }

private:
    pc::SafeReplace file_;
    std::string path_;
};

}  // namespace quotool
