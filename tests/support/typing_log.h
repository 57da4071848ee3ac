// Whether the host was told that the program reads typed text, noted at
// chosen moments of a headless run.
#pragma once

#include <vector>

#include "pc/headless/headless_backend.h"

namespace testsupport {

class TypingLog {
public:
    explicit TypingLog(pc::HeadlessBackend& machine) : machine_(machine) {}
    // Notes it at this moment of the script.
    void look() {
        machine_.then([this] { seen_.push_back(machine_.typing()); });
    }
    const std::vector<bool>& seen() const { return seen_; }

private:
    pc::HeadlessBackend& machine_;
    std::vector<bool> seen_;
};

}  // namespace testsupport
