// A program's whole run on the host it was built for (a desktop window, or
// a browser page): the host as the machine's backend, the host's signals
// caught, the run given the command line and the console's output and error
// streams, and its status returned. Each host defines it once.
#pragma once

#include <ostream>
#include <string_view>

namespace pc {

using ProgramRun = int (*)(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// QUOBBLE_NO_MOUSE=1 in the environment runs the program as if no mouse
// driver were loaded, so that its behaviour without one can be tried. A
// browser page takes the command line and the environment from its address.
int runInWindow(std::string_view title, int argc, char** argv, ProgramRun run);

}  // namespace pc
