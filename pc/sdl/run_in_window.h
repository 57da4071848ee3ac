// A program's whole run in a desktop window: the window as the machine's
// backend, and the rest as on every host (pc/program_run.h).
#pragma once

#include <string_view>

#include "pc/program_run.h"

namespace pc {

int runInWindow(std::string_view title, int argc, char** argv, ProgramRun run);

}  // namespace pc
