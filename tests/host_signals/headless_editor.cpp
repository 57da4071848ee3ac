// An editor's real main on the headless machine, in a process of its own,
// started the way the window programs start it, so that a test can send it
// the host's signals:
//
//   headless_editor quoboard|quopix [ARGS...]
//
// It makes one edit (quoboard: Esc and Ins on the new board; quopix: a
// left click on the frame's first pixel), prints "edited" on standard
// output and then waits, in real time, until a signal comes (at most a
// minute). What the program does then is its own doing: its exit status is
// this process's.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "boardedit/quoboard.h"
#include "display/input.h"
#include "pc/headless/headless_backend.h"
#include "pc/program_run.h"
#include "pc/signals.h"
#include "spriteedit/quopix_main.h"

namespace {

void awaitSignal() {
    std::puts("edited");
    std::fflush(stdout);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    const timespec pause{0, 5'000'000};
    while (!pc::signalPending() && std::chrono::steady_clock::now() < giveUp) nanosleep(&pause, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view program = argc > 1 ? argv[1] : "";
    pc::ProgramRun run = nullptr;
    pc::HeadlessBackend machine;
    machine.withoutRecording().gap(40).wait(200);
    if (program == "quoboard") {
        run = boardedit::runQuoboard;
        machine.key(display::kKeyEsc).key(display::kKeyIns);
    } else if (program == "quopix") {
        run = spriteedit::runQuopix;
        machine.click(1, 1);
    } else {
        std::cerr << "usage: headless_editor quoboard|quopix [ARGS...]\n";
        return 2;
    }
    machine.then(awaitSignal);
    try {
        return pc::runProgram(machine, argc - 1, argv + 1, run);
    } catch (const pc::ScriptEnded& e) {
        std::cerr << "headless_editor: " << e.what() << "\n";
        return 3;
    }
}
