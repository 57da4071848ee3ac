// Makes the pictures the README shows, from the real editors on the headless
// machine: each editor is started on the shipped content, driven by a
// script of keys, and photographed at the moments worth showing.
//
//   readme_pictures <content-dir> <output-dir>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "boardedit/quoboard.h"
#include "display/input.h"
#include "pc/headless/headless_backend.h"
#include "spriteedit/quopix_main.h"

namespace fs = std::filesystem;
using display::KeyCode;

namespace {

// Runs one editor with the scripted machine; false (with a message) when it
// did not end the way the script meant it to.
template <typename Main>
bool run(const char* what, pc::HeadlessBackend& machine, Main main, std::initializer_list<const char*> args) {
    pc::useBackend(&machine);
    std::ostringstream out;
    std::vector<const char*> argv(args);
    int status = -1;
    try {
        status = main(static_cast<int>(argv.size()), argv.data(), out, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << what << ": " << e.what() << "\n" << out.str();
        return false;
    }
    pc::useBackend(nullptr);
    if (status != 0) {
        std::cerr << what << " ended with status " << status << "\n" << out.str();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: readme_pictures <content-dir> <output-dir>\n";
        return 2;
    }
    const fs::path output = fs::absolute(argv[2]);
    fs::create_directories(output);
    if (chdir(argv[1]) != 0) {
        std::cerr << "cannot enter " << argv[1] << "\n";
        return 1;
    }
    auto picture = [&](const char* name) { return (output / name).string(); };

    pc::HeadlessBackend board;
    board.gap(40)
        .wait(200)
        .snapshot(picture("quoboard-title.png"))
        .key(display::kKeyEsc)
        .key(display::kKeyUp)
        .key(display::kKeyRight)
        .key(display::kKeyRight)
        .move(240, 150)
        .snapshot(picture("quoboard-zoomed-in.png"))
        .key('z')
        .snapshot(picture("quoboard-zoomed-out.png"))
        .key('z')
        .key('?')
        .snapshot(picture("quoboard-help.png"))
        .key('q')
        .key('n');
    if (!run("quoboard", board, boardedit::runQuoboard, {"quoboard", "showcase"})) return 1;

    pc::HeadlessBackend pix;
    pix.gap(40).wait(200).snapshot(picture("quopix.png"));
    for (int i = 0; i < 33; ++i) pix.key(display::kKeyPgUp);  // "Player 1 (kill)"
    for (int i = 0; i < 2; ++i) pix.key('+');
    pix.snapshot(picture("quopix-animation.png")).key('?').snapshot(picture("quopix-help.png"));
    // The preview playing below the strip, the onion skin on.
    pix.key(display::kKeyEsc).key('o').key('v').wait(300).snapshot(picture("quopix-preview.png"));
    pix.key(display::kKeyF1).snapshot(picture("quopix-keys.png")).key('q');
    if (!run("quopix", pix, spriteedit::runQuopix, {"quopix", "default.pix"})) return 1;

    std::cout << "pictures written to " << output.string() << "\n";
    return 0;
}
