// A copy of a document's unsaved work kept on disk, so that a crash, a
// power cut or the end of the desktop session loses no more than a moment
// of work. Both editors keep one; each names its copies its own way.
//
// While the document has unsaved changes, a copy is written when the user
// has been idle for a moment, at most once an interval; a change that waits
// a whole interval is written even without a pause, so every change older
// than the interval is on disk. A copy is a normal board or sheet file
// under a name of its own, written through the safe replace; it never
// replaces the user's file. Once the work is saved or given up, the copy
// goes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "display/file_failure.h"
#include "pc/dos_file.h"

namespace display {

// What a recovery copy's name ends with.
constexpr std::string_view kRecoverySuffix = ".recover";
// The interval: QUOBBLE_RECOVERY_SECONDS (whole seconds, at least 1) or a
// minute.
uint32_t recoveryIntervalMs();

// True when the copy at copyPath is newer than the file at filePath, or
// there is a copy and no file.
bool recoveryCopyIsNewer(const pc::Path& copyPath, const pc::Path& filePath);
// A path as the host's shell names it: "dat/level1.recover" (what is no
// UTF-8 shown with a replacement mark).
std::string shownPath(const pc::Path& path);
// A name as it is typed in the host's shell: "boards/x.recover".
std::string shownName(const pc::Path& name);

class RecoveryCopy {
public:
    // Writes the whole document onto the sink; false when it can't.
    using Writer = std::function<bool(pc::ByteSink&)>;

    // A copy that can't be written is told to failures, once until one
    // is written again.
    RecoveryCopy(uint32_t intervalMs, FileFailureReport failures = {});

    // Once every pass of the main loop, after the commands: path is where
    // the copy of the document as it is now goes.
    void pass(const pc::Path& path, bool modified, const Writer& write);
    // After a pass: the moment the next pass may write a copy if no input
    // comes before it; none when the document holds no unsaved change.
    std::optional<uint32_t> nextDueAt() const;
    // The work is saved or given up: the copy goes.
    void discard();
    // The way out on TERM or HUP: writes the unsaved work (if any) now and
    // says where on err in one line. Answers the exit status for signal.
    int endOnSignal(int signal, std::string_view program, bool modified, const Writer& write,
                    std::ostream& err);

    // Where the last copy went; empty when there is none.
    const std::string& writtenPath() const { return writtenPath_.text; }

private:
    // Done when the copy is on disk, else why not.
    pc::FileOutcome writeCopy(const Writer& write);

    uint32_t intervalMs_;
    uint32_t quietMs_;
    FileFailureReport failures_;
    std::string toldReason_;  // the failure told last, until a copy is written
    pc::Path path_;          // where the next copy goes
    pc::Path writtenPath_;   // where the copy on disk is
    std::string writtenBytes_;
    uint32_t lastCopyAt_;
    uint32_t lastInputAt_;
    uint32_t inputCount_;
    bool pending_ = false;  // input came since the last copy
    uint32_t pendingSince_ = 0;
    bool wasModified_ = false;
};

}  // namespace display
