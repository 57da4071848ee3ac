// A machine that shows nothing and records nothing: a present costs only
// its copy to video memory.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace floorreport {

class NoWindow final : public pc::Backend {
public:
    bool setVideoMode(uint8_t) override { return true; }
    void refresh(const pc::Machine&) override {}
    void present(const pc::Machine&) override {}
    void pump(pc::Machine&, bool) override {}
    void idle() override {}
    uint32_t clockMs() override { return 0; }
    void delayMs(uint32_t) override {}
};

}  // namespace floorreport
