/*
 * Runs the program with a desktop window of the given title as its backend, for that run only.
 */
#include "pc/run_in_window.h"

#include <string>

#include "pc/sdl/sdl_backend.h"

namespace pc {

int runInWindow(std::string_view title, int argc, char** argv, ProgramRun run) {
    SdlBackend window{std::string(title)};
    return runProgram(window, argc, argv, run);
}

}  // namespace pc
