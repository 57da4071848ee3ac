// Every file quotool writes goes through the editors' safe replace: the new
// content lands under the file's name only once it is whole on disk, and a
// failure leaves the old file as it was. A command that writes several
// files puts them in place as one (OutputSet): all of them or none. No
// output may be one of the run's
// inputs or another of its outputs, however it is named (another spelling of
// the path, a symbolic or hard link): that is refused before anything is
// written.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pc/dos_file.h"

namespace quotool {

// kDone when every output is a file of its own; otherwise says which output
// is which input ("OUT: is the input IN, not written") and answers kFailed.
int checkOutputs(std::span<const std::string> inputs, std::span<const std::string> outputs);

class OutputSet;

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
    // not be written, and the old file is then as it was. A file of a set
    // is only made whole on the disk here: the set puts it in place.
    [[nodiscard]] bool commit();
    // Drops what was written.
    void abandon() { file_.abandon(); }
    const std::string& path() const { return path_; }

private:
    friend class OutputSet;
    bool publish();
    // Says why writing failed; answers false.
    bool failed(const pc::FileError& error);

    pc::SafeReplace file_;
    std::string path_;
    bool inSet_ = false;
};

// The outputs of a command that writes several files (a map, its tileset
// and the tileset's picture), put in place as one: each is written whole
// under its temporary name first, and only when all are does any take its
// own name. A failure at any of them leaves every old file as it was and no
// new one; outputs not put in place are dropped with the set.
//
//     OutputSet outputs;
//     OutputFile& out = outputs.add();   ... open, write, commit ...
//     OutputFile& more = outputs.add();  ...
//     if (!outputs.publish()) return kFailed;
class OutputSet {
public:
    // A new output of the set, to open, write and commit as any.
    OutputFile& add();
    // Each output under its name, in the order added; false (with the
    // message of the one that failed) when one could not be, every file
    // then as it was before. Call it once every output is committed.
    [[nodiscard]] bool publish();

private:
    std::vector<std::unique_ptr<OutputFile>> files_;
};

// The set's output when there is a set, else `single`: a writer that may
// write alone or as one of several.
inline OutputFile& outputIn(OutputSet* set, OutputFile& single) { return set ? set->add() : single; }

}  // namespace quotool
