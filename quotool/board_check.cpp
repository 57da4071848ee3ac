// quotool board check FILE... [--strict] [--quiet]
#include <cstdio>

#include "quotool/board_file_check.h"
#include "quotool/command.h"

namespace quotool {
namespace {

constexpr Option kOptions[] = {
    {"strict", 0, nullptr, "treat warnings as errors"},
    {"quiet", 'q', nullptr, "print nothing; only the exit status tells"},
};

// Each file is checked even after one fails. status only ever moves from kDone to kFailed, through
// a refused file or, with --strict, any warning.
int run(const Invocation& call) {
    const Arguments& args = call.arguments;
    if (args.operands.empty()) return usageError(call.command, "no board file named");
    const bool strict = args.has("strict");
    const bool quiet = args.has("quiet");
    int status = kDone;
    for (const std::string& path : args.operands) {
        const BoardFileCheck check = checkBoardFile(path);
        if (check.error) {
            status = kFailed;
            // Errors are printed without the warning label, since they are what refuses the file.
            if (!quiet) std::printf("%s\n", findingLine(path, *check.error, false).c_str());
            continue;
        }
        // The status is set before the quiet check, so --quiet still changes the exit status and
        // only stops the printing.
        if (strict && !check.warnings.empty()) status = kFailed;
        if (quiet) continue;
        for (const Finding& warning : check.warnings)
            std::printf("%s\n", findingLine(path, warning, !strict).c_str());
    }
    // Flushing stdout before returning makes every printed finding appear ahead of the exit.
    std::fflush(stdout);
    return status;
}

const Registration registration{Command{
    "board", "check", "FILE... [--strict] [--quiet]", "check board files as the board editor reads them",
    "Reads each FILE with the board editor's own reader. A file the editor would refuse\n"
    "gets one line FILE:LINE: reason, at the line of the first bad byte, and the exit\n"
    "status is 1. What the editor accepts but never writes itself (a powerup other than\n"
    "its five, line ends without CR, a Ctrl-Z byte, ...) is reported as\n"
    "FILE:LINE: warning: reason, once per kind at its first line. Each file is checked\n"
    "on its own; a bad one does not stop the others.",
    kOptions, run}};

}  // namespace
}  // namespace quotool
