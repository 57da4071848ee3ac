// A program's whole run on a machine backend, the same on every host: the
// backend in place, what the host's environment asks for, the host's
// signals caught, the run given the command line and the console's output
// and error streams, and its status returned.
#pragma once

#include <ostream>

namespace pc {

class Backend;

using ProgramRun = int (*)(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// QUOBBLE_NO_MOUSE=1 in the environment runs the program as if no mouse
// driver were loaded, so that its behaviour without one can be tried.
int runProgram(Backend& backend, int argc, char** argv, ProgramRun run);

}  // namespace pc
