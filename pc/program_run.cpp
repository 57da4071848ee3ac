/*
 * Installs the backend, disables the mouse when QUOBBLE_NO_MOUSE is exactly "1", catches signals,
 * runs the program on the console streams and returns its status.
 */
#include "pc/program_run.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "pc/pc.h"
#include "pc/signals.h"

namespace pc {

int runProgram(Backend& backend, int argc, char** argv, ProgramRun run) {
    useBackend(&backend);
    if (const char* noMouse = std::getenv("QUOBBLE_NO_MOUSE"); noMouse && std::strcmp(noMouse, "1") == 0)
        setMouseDisabled(true);
    installSignalHandlers();
    const int status = run(argc, argv, std::cout, std::cerr);
    useBackend(nullptr);
    return status;
}

}  // namespace pc
