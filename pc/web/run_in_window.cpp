#include "pc/run_in_window.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "pc/pc.h"
#include "pc/web/web_backend.h"

// The page shows that the program has ended.
EM_JS(void, quobble_program_ended, (int status), { Module.quobbleHost.programEnded(status); });

namespace pc {

int runInWindow(std::string_view title, int argc, char** argv, ProgramRun run) {
    WebBackend page;
    useBackend(&page);
    page.setTitle(std::string(title));
    // The page puts what its address names into the environment.
    if (const char* noMouse = std::getenv("QUOBBLE_NO_MOUSE"); noMouse && std::strcmp(noMouse, "1") == 0)
        setMouseDisabled(true);
    const int status = run(argc, argv, std::cout, std::cerr);
    std::cout.flush();
    std::cerr.flush();
    useBackend(nullptr);
    quobble_program_ended(status);
    return status;
}

}  // namespace pc
