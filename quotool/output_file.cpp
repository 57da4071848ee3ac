#include "quotool/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>

#include "pc/file_calls.h"
#include "quotool/command.h"

namespace quotool {

int checkOutputs(std::span<const std::string> inputs, std::span<const std::string> outputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const std::optional<pc::FileIdentity> output = pc::fileIdentity(outputs[i]);
        if (!output) {
            // Not there yet, so no input; but two outputs may still share a name.
            for (std::size_t j = 0; j < i; ++j)
                if (outputs[j] == outputs[i])
                    return failure(outputs[i] + ": is named twice as an output, not written");
            continue;
        }
        for (const std::string& input : inputs) {
            if (pc::fileIdentity(input) == output)
                return failure(outputs[i] + ": is the input " + input + ", not written");
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (pc::fileIdentity(outputs[j]) == output)
                return failure(outputs[i] + ": is also the output " + outputs[j] + ", not written");
        }
    }
    return kDone;
}

bool OutputFile::open(const std::string& path) {
    path_ = path;
    const pc::FileOutcome opened = file_.open(path);
    if (opened) return true;
    const pc::FileResult<pc::FileKind> kind = pc::fileKind(path);
    if (opened.error().number == EISDIR && kind && *kind == pc::FileKind::kFolder)
        failure(path + ": can't write: it is a folder");
    else
        failure(path + ": can't write: " + opened.error().reason());
    return false;
}

bool OutputFile::write(const void* bytes, std::size_t count) { return file_.write(bytes, count); }

bool OutputFile::flush() { return file_.flush(); }

bool OutputFile::commit() {
    // The safe replace answers the reason of the first failure.
    if (const pc::FileOutcome finished = file_.finish(); !finished) return failed(finished.error());
    return inSet_ || publish();
}

bool OutputFile::publish() {
    const pc::FileOutcome published = file_.publish();
    return published || failed(published.error());
}

bool OutputFile::failed(const pc::FileError& error) {
    failure(path_ + ": error writing: " + error.reason());
    return false;
}

namespace {

// TERM, INT and HUP wait while it lives: the outputs are put in place, or
// put back, without a signal ending the program halfway.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&held, signal);
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_{};
};

// What an output replaced, kept until the whole set is in place so that it
// can be put back.
struct Replaced {
    const OutputFile* file = nullptr;
    std::string target;  // the host file that got the new content
    bool existed = true;
    std::string kept;  // a second name of the old file; empty when none
};

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Keeps the old file under a second, hidden name beside it (a hard link:
// no byte is copied). Fails when that fails for another reason than there
// being no old file, or a file system without hard links (the old file then
// can't be put back, as with no set at all).
pc::FileOutcome keepOld(Replaced& old) {
    static unsigned counter = 0;
    const std::string name = old.target.substr(old.target.rfind('/') + 1).substr(0, 32);
    const std::string stem = folderOf(old.target) + "/." + name + ".old" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string kept = stem + std::to_string(counter++);
        if (pc::fileCalls().link(old.target.c_str(), kept.c_str()) == 0) {
            old.kept = std::move(kept);
            return {};
        }
        const pc::FileError error = pc::FileError::ofCall(pc::FileStep::kLink);
        switch (error.number) {
        case EEXIST:
            continue;
        case ENOENT:
            old.existed = false;
            return {};
        case EPERM:
        case EXDEV:
        case EMLINK:
        case ENOSYS:
        case EOPNOTSUPP:
            return {};
        default:
            return error;
        }
    }
    return pc::FileError{pc::FileStep::kLink, EEXIST, {}};
}

// Each file put in place goes back to what it was: the old file under its
// name again, a file that was not there before removed.
void putBack(const std::vector<Replaced>& replaced) {
    for (auto old = replaced.rbegin(); old != replaced.rend(); ++old) {
        const std::string& path = old->file->path();
        if (!old->kept.empty()) {
            if (pc::fileCalls().rename(old->kept.c_str(), old->target.c_str()) != 0)
                failure(path + ": can't put the old file back: " +
                        pc::FileError::ofCall(pc::FileStep::kRename).reason() + "; it is kept as " + old->kept);
        } else if (!old->existed) {
            if (pc::fileCalls().remove(old->target.c_str()) != 0)
                failure(path + ": can't remove the new file: " + pc::FileError::ofCall(pc::FileStep::kRemove).reason());
        } else {
            failure(path + ": the new file stays: the old one could not be kept");
        }
    }
}

}  // namespace

OutputFile& OutputSet::add() {
    files_.push_back(std::make_unique<OutputFile>());
    files_.back()->inSet_ = true;
    return *files_.back();
}

bool OutputSet::publish() {
    const SignalsHeld held;
    std::vector<Replaced> replaced;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        OutputFile& file = *files_[i];
        // Written in place (a device): there was nothing to replace.
        if (file.file_.temporary().empty()) {
            if (!file.publish()) return false;
            continue;
        }
        Replaced old{&file, file.file_.target(), true, {}};
        // The last one's old file stays if it fails, and nothing comes after.
        const bool last = i + 1 == files_.size();
        if (const pc::FileOutcome kept = last ? pc::FileOutcome() : keepOld(old); !kept) {
            file.failed(kept.error());
            file.abandon();
            putBack(replaced);
            return false;
        }
        if (!file.publish()) {
            if (!old.kept.empty()) pc::fileCalls().remove(old.kept.c_str());
            putBack(replaced);
            return false;
        }
        replaced.push_back(std::move(old));
    }
    for (const Replaced& old : replaced)
        if (!old.kept.empty()) pc::fileCalls().remove(old.kept.c_str());
    files_.clear();
    return true;
}

}  // namespace quotool
