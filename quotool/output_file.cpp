#include "quotool/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "quotool/command.h"

namespace quotool {

namespace {

struct Identity {
    dev_t device;
    ino_t inode;
};

// The file a path names, following links; false when there is none yet.
bool identityOf(const std::string& path, Identity& identity) {
    struct stat info {};
    if (stat(pc::hostPath(path).c_str(), &info) != 0) return false;
    identity = {info.st_dev, info.st_ino};
    return true;
}

bool same(const Identity& a, const Identity& b) { return a.device == b.device && a.inode == b.inode; }

std::string reason(int error, const char* otherwise) { return error != 0 ? std::strerror(error) : otherwise; }

}  // namespace

int checkOutputs(std::span<const std::string> inputs, std::span<const std::string> outputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        Identity output{};
        if (!identityOf(outputs[i], output)) {
            // Not there yet, so no input; but two outputs may still share a name.
            for (std::size_t j = 0; j < i; ++j)
                if (outputs[j] == outputs[i])
                    return failure(outputs[i] + ": is named twice as an output, not written");
            continue;
        }
        for (const std::string& input : inputs) {
            Identity other{};
            if (identityOf(input, other) && same(output, other))
                return failure(outputs[i] + ": is the input " + input + ", not written");
        }
        for (std::size_t j = 0; j < i; ++j) {
            Identity other{};
            if (identityOf(outputs[j], other) && same(output, other))
                return failure(outputs[i] + ": is also the output " + outputs[j] + ", not written");
        }
    }
    return kDone;
}

bool OutputFile::open(const std::string& path) {
    path_ = path;
    errno = 0;
    if (file_.open(path)) return true;
    const int error = errno;
    struct stat info {};
    if (stat(pc::hostPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        failure(path + ": can't write: it is a folder");
    else
        failure(path + ": can't write: " + reason(error, "not a file name"));
    return false;
}

bool OutputFile::write(const void* bytes, std::size_t count) { return file_.write(bytes, count); }

bool OutputFile::flush() { return file_.flush(); }

bool OutputFile::commit() {
    if (file_.commit()) return true;
    // The safe replace keeps the reason of the first failure.
    failure(path_ + ": error writing: " + reason(file_.error(), "write failed"));
    return false;
}

}  // namespace quotool
