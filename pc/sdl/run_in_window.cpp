#include "pc/run_in_window.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "pc/pc.h"
#include "pc/sdl/sdl_backend.h"
#include "pc/signals.h"

namespace pc {

int runInWindow(std::string_view title, int argc, char** argv, ProgramRun run) {
    SdlBackend window{std::string(title)};
    useBackend(&window);
    if (const char* noMouse = std::getenv("QUOBBLE_NO_MOUSE"); noMouse && std::strcmp(noMouse, "1") == 0)
        setMouseDisabled(true);
    installSignalHandlers();
    const int status = run(argc, argv, std::cout, std::cerr);
    useBackend(nullptr);
    return status;
}

}  // namespace pc
