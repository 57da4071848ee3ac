// quoboard: the board editor in a desktop window.
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "boardedit/quoboard.h"
#include "pc/pc.h"
#include "pc/signals.h"
#include "pc/sdl/sdl_backend.h"

int main(int argc, char** argv) {
    pc::SdlBackend window("quoboard");
    pc::useBackend(&window);
    // Lets a user run as if no mouse driver were loaded.
    if (const char* noMouse = std::getenv("QUOBBLE_NO_MOUSE"); noMouse && std::strcmp(noMouse, "1") == 0)
        pc::setMouseDisabled(true);
    pc::installSignalHandlers();
    const int status = boardedit::runQuoboard(argc, argv, std::cout, std::cerr);
    pc::useBackend(nullptr);
    return status;
}
