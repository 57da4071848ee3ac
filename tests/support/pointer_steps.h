// The user's hand on the headless machine's mouse: each move, press or
// release reaches the driver and is followed by one pass of the program's
// loop, as if the program had polled in between.
#pragma once

#include <functional>
#include <utility>

#include "pc/pc.h"

namespace testsupport {

class PointerSteps {
public:
    explicit PointerSteps(std::function<void()> pass) : pass_(std::move(pass)) {}

    void moveTo(int x, int y) {
        pc::machine().pointerMoved(x, y);
        pass_();
    }
    void press(int button) {
        pc::machine().buttonPressed(button);
        pass_();
    }
    void release(int button) {
        pc::machine().buttonReleased(button);
        pass_();
    }

private:
    std::function<void()> pass_;
};

}  // namespace testsupport
