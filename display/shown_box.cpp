#include "display/shown_box.h"

#include "display/screen.h"
#include "pc/pc.h"
#include "pc/signals.h"

namespace display {

namespace {

// A press counted since `presses` (a button the editor never asks about,
// the middle one, keeps its count: only a new press counts), a close or an
// ending signal.
bool somethingCame(int presses) {
    return pc::mousePressesWaiting() > presses || pc::closeRequestWaiting() || pc::terminationSignal() != 0;
}

}  // namespace

void boxPresented(Screen& screen) { screen.noteBoxPresented(); }

void holdShownBox(Screen& screen, bool redrawComing) {
    const bool shown = screen.takeShownBox();
    if (!shown || !redrawComing) return;
    const uint32_t until = pc::clockMs() + kShownBoxMs;
    const int presses = pc::mousePressesWaiting();
    while (!somethingCame(presses)) {
        if (static_cast<int32_t>(until - pc::clockMs()) <= 0) return;
        // The wait may rest until the box's time is up; input ends it.
        pc::wakeAt(until);
        if (pc::kbhit()) return;
    }
}

}  // namespace display
