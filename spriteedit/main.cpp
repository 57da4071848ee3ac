// The quopix program: the sprite editor in a desktop window.
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "pc/pc.h"
#include "pc/signals.h"
#include "pc/sdl/sdl_backend.h"
#include "spriteedit/quopix_main.h"

int main(int argc, char** argv) {
    pc::SdlBackend window("quopix");
    pc::useBackend(&window);
    // Lets the editor's behaviour on a machine without a mouse be tried.
    if (const char* noMouse = std::getenv("QUOBBLE_NO_MOUSE"); noMouse && std::strcmp(noMouse, "1") == 0)
        pc::setMouseDisabled(true);
    pc::installSignalHandlers();
    const int status = spriteedit::runQuopix(argc, argv, std::cout, std::cerr);
    pc::useBackend(nullptr);
    return status;
}
