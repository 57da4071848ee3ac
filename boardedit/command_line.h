// The board editor's command line: quoboard [options] [filename]
//
//   -? or -h       the usage text, exit status 0
//   -s filename    the sprite sheet path (default .\default.pix)
//
// Options may start with '-' or '/'; only their second character counts, in
// either case (-help is -h, -sprite is -s). A path of the host is no option
// ("/home/me/boards/level1", "./level1": see pc::commandLineOrigin): it names
// the board file itself, not one in dat/. Arguments are taken strictly in
// order. Nothing but the output stream is touched while reading them.
#pragma once

#include <ostream>
#include <string>

#include "pc/dos_file.h"

namespace boardedit {

struct CommandLine {
    // False when the program ends here with exitStatus (usage text shown,
    // or a bad command line reported).
    bool run = true;
    int exitStatus = 0;  // 0, or -1 (the shell sees 255)
    std::string spriteSheetPath = ".\\default.pix";
    pc::PathOrigin spriteSheetOrigin = pc::PathOrigin::kTyped;
    // One of the arguments, not copied; null when none was given.
    const char* boardFileName = nullptr;
    pc::PathOrigin boardFileOrigin = pc::PathOrigin::kShell;
};

// Reads the arguments after argv[0]. Usage and error texts go to out, one
// line at a time, each flushed at once.
CommandLine readCommandLine(int argc, const char* const* argv, std::ostream& out);

}  // namespace boardedit
