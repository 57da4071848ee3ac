// A tiny program on the window backend for window tests and idle
// measurements: shows a test pattern and the pointer, and prints each key
// as its KeyCode and each mouse press with its screen position, one line
// at a time, until Esc or the window is closed.
//
//   key_probe          poll like the editors' main loops (kbhit, mouse)
//   key_probe --wait   sit in a blocking key read like their dialogues
#include <cstdio>
#include <cstring>

#include "pc/pc.h"
#include "pc/sdl/sdl_backend.h"

namespace {

// Eight ramps of 32 shades, none of them black, and a white frame: every
// pixel of the picture is lit, so a screenshot shows exactly its extent.
void showTestPattern() {
    const pc::DacColor ramps[8] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                   {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    for (int i = 0; i < 256; ++i) {
        const pc::DacColor& r = ramps[i / 32];
        auto level = static_cast<uint8_t>(8 + (i % 32) * 55 / 31);
        pc::setDac(static_cast<uint8_t>(i), static_cast<uint8_t>(r.red * level),
                   static_cast<uint8_t>(r.green * level), static_cast<uint8_t>(r.blue * level));
    }
    pc::setDac(0, 20, 20, 20);
    pc::setDac(255, 63, 63, 63);
    uint8_t* video = pc::videoMemory();
    for (int y = 0; y < pc::kScreenHeight; ++y) {
        for (int x = 0; x < pc::kScreenWidth; ++x) {
            bool frame = x == 0 || y == 0 || x == pc::kScreenWidth - 1 || y == pc::kScreenHeight - 1;
            int shade = 1 + y * 30 / (pc::kScreenHeight - 1);
            video[y * pc::kScreenWidth + x] = static_cast<uint8_t>(frame ? 255 : (x / 40) * 32 + shade);
        }
    }
    pc::videoMemoryUpdated();
}

void printPresses() {
    for (int16_t button = 0; button < 3; ++button) {
        int16_t count = 0, x = 0, y = 0;
        pc::mousePressInfo(button, count, x, y);
        if (count > 0) std::printf("press %d %d %d count %d\n", button, x >> 1, y, count);
    }
    std::fflush(stdout);
}

// Returns false when the probe should end.
bool readAndPrintKey() {
    int c = pc::getch();
    if (c == pc::kCloseRequest) {
        std::printf("close\n");
        return false;
    }
    int code = c == 0 ? 256 + pc::getch() : c;
    std::printf("key %d\n", code);
    std::fflush(stdout);
    return code != 27;
}

}  // namespace

int main(int argc, char** argv) {
    bool blocking = argc > 1 && std::strcmp(argv[1], "--wait") == 0;
    pc::SdlBackend backend("key_probe");
    pc::useBackend(&backend);
    if (!pc::setVideoMode(pc::kModeGraphics)) {
        std::printf("key_probe: %s\n", pc::videoError());
        return 1;
    }
    showTestPattern();
    int16_t buttons = 0;
    pc::mouseReset(buttons);
    pc::mouseShowCursor();
    std::printf("ready\n");
    std::fflush(stdout);

    for (;;) {
        if (blocking) {
            if (!readAndPrintKey()) break;
            printPresses();
            continue;
        }
        if (pc::takeCloseRequest()) {
            std::printf("close\n");
            break;
        }
        printPresses();
        if (pc::kbhit() && !readAndPrintKey()) break;
    }
    std::fflush(stdout);
    pc::setVideoMode(pc::kModeText);
    return 0;
}
