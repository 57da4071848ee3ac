// A program's whole run on the host it was built for (a desktop window, or
// a browser page): the host as the machine's backend, and the rest as on
// every host (pc/program_run.h). Each host defines it once; a browser page
// takes the command line and the environment from its address.
#pragma once

#include <string_view>

#include "pc/program_run.h"

namespace pc {

int runInWindow(std::string_view title, int argc, char** argv, ProgramRun run);

}  // namespace pc
