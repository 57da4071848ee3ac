#include "display/recovery_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "pc/code_page_437.h"
#include "pc/pc.h"
#include "pc/signals.h"

namespace display {

namespace {

constexpr uint32_t kDefaultIntervalMs = 60 * 1000;
// The pause in the user's work that counts as idle.
constexpr uint32_t kQuietMs = 2000;

bool modificationTime(const pc::Path& path, struct timespec& time) {
    const std::optional<struct timespec> modified = pc::fileModified(path);
    if (modified) time = *modified;
    return modified.has_value();
}

}  // namespace

uint32_t recoveryIntervalMs() {
    const char* text = std::getenv("QUOBBLE_RECOVERY_SECONDS");
    if (!text || !*text) return kDefaultIntervalMs;
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    if (*end != '\0' || seconds < 1) return kDefaultIntervalMs;
    return static_cast<uint32_t>(std::min<long>(seconds, 24L * 60 * 60)) * 1000;
}

bool recoveryCopyIsNewer(const pc::Path& copyPath, const pc::Path& filePath) {
    struct timespec copy {}, file {};
    if (!modificationTime(copyPath, copy)) return false;
    if (!modificationTime(filePath, file)) return true;
    return copy.tv_sec > file.tv_sec || (copy.tv_sec == file.tv_sec && copy.tv_nsec > file.tv_nsec);
}

std::string shownPath(const pc::Path& path) {
    std::string shown = pc::shownHostText(pc::hostPath(path));
    if (shown.starts_with("./")) shown.erase(0, 2);
    return shown;
}

std::string shownName(const pc::Path& name) {
    std::string shown = pc::shownText(name);
    // A DOS name's folders are the host's.
    if (name.origin != pc::PathOrigin::kHost) std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

RecoveryCopy::RecoveryCopy(uint32_t intervalMs, FileFailureReport failures)
    : intervalMs_(intervalMs),
      quietMs_(std::min(kQuietMs, intervalMs / 2)),
      failures_(std::move(failures)),
      lastCopyAt_(pc::clockMs()),
      lastInputAt_(lastCopyAt_),
      inputCount_(pc::machine().inputCount()) {}

void RecoveryCopy::pass(const pc::Path& path, bool modified, const Writer& write) {
    // On the way out, a dialogue may have been cancelled halfway (a name
    // half typed): the copy keeps what the document was before it.
    if (pc::terminationSignal() != 0) return;

    const uint32_t now = pc::clockMs();
    const uint32_t inputs = pc::machine().inputCount();
    if (inputs != inputCount_) {
        inputCount_ = inputs;
        lastInputAt_ = now;
        if (modified && !pending_) {
            pending_ = true;
            pendingSince_ = now;
        }
    }
    if (wasModified_ && !modified) discard();
    wasModified_ = modified;
    path_ = path;
    if (!modified || now - lastCopyAt_ < intervalMs_) return;

    // Whether anything changed since the last copy is told by its content,
    // which is compared before anything is written.
    const bool quiet = now - lastInputAt_ >= quietMs_;
    const bool overdue = pending_ && now - pendingSince_ >= intervalMs_;
    if (!quiet && !overdue) return;
    // A copy that could not be written is tried again an interval later;
    // the user hears why once, not at every try.
    const pc::FileOutcome copied = writeCopy(write);
    if (copied) {
        pending_ = false;
        toldReason_.clear();
    } else if (copied.error().reason() != toldReason_) {
        failures_.tell(FileStep::kSaving, path_, copied.error());
        toldReason_ = copied.error().reason();
    }
    lastCopyAt_ = now;
}

std::optional<uint32_t> RecoveryCopy::nextDueAt() const {
    if (!wasModified_) return std::nullopt;
    // A copy needs the interval since the last one, and then a quiet
    // pause or a change that has waited a whole interval, whichever is
    // first; the clock wraps, so only differences are compared.
    const auto earlier = [](uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0 ? a : b; };
    uint32_t allowed = lastInputAt_ + quietMs_;
    if (pending_) allowed = earlier(allowed, pendingSince_ + intervalMs_);
    const uint32_t intervalUp = lastCopyAt_ + intervalMs_;
    return earlier(allowed, intervalUp) == allowed ? intervalUp : allowed;
}

pc::FileOutcome RecoveryCopy::writeCopy(const Writer& write) {
    pc::StringSink content;
    if (!write(content)) return pc::FileError{pc::FileStep::kWrite, EIO, {}};
    if (path_ == writtenPath_ && content.bytes() == writtenBytes_) return {};

    pc::SafeReplace file;
    if (!file.open(path_) || !file.write(content.bytes().data(), content.bytes().size()) || !file.commit())
        return file.error().value_or(pc::FileError{pc::FileStep::kWrite, EIO, {}});
    // The document's name changed since the last copy: that one is stale.
    if (!writtenPath_.text.empty() && writtenPath_ != path_) static_cast<void>(pc::removeFile(writtenPath_));
    writtenPath_ = path_;
    writtenBytes_ = content.bytes();
    return {};
}

void RecoveryCopy::discard() {
    if (!writtenPath_.text.empty()) static_cast<void>(pc::removeFile(writtenPath_));
    writtenPath_ = {};
    writtenBytes_.clear();
    pending_ = false;
}

int RecoveryCopy::endOnSignal(int signal, std::string_view program, bool modified, const Writer& write,
                              std::ostream& err) {
    if (modified) {
        if (const pc::FileOutcome copied = writeCopy(write); copied)
            err << program << ": unsaved work written to " << shownPath(path_) << std::endl;
        else
            err << program << ": unsaved work could not be written to " << shownPath(path_) << ": "
                << copied.error().reason() << std::endl;
    }
    return pc::exitStatusFor(signal);
}

}  // namespace display
