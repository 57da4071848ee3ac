// A program's whole run in a desktop window: the window as the machine's
// backend, the signals caught, the run given the command line and the
// console's output and error streams, and its status returned.
#pragma once

#include <ostream>
#include <string_view>

namespace pc {

using ProgramRun = int (*)(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// QUOBBLE_NO_MOUSE=1 in the environment runs the program as if no mouse
// driver were loaded, so that its behaviour without one can be tried.
int runInWindow(std::string_view title, int argc, char** argv, ProgramRun run);

}  // namespace pc
