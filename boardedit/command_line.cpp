/*
 * Turns the program's arguments into a CommandLine: options set the sprite sheet path or stop the
 * run with the usage text or an error, and any other argument names the board file. Each
 * argument's origin is looked up once, so a host path starting with '/' is taken as a file name
 * rather than an option.
 */
#include "boardedit/command_line.h"

#include <array>
#include <string_view>

namespace boardedit {

namespace {

constexpr std::array<std::string_view, 5> kUsage = {
    "Usage:",
    "  quoboard [options] [filename]",
    "    options:",
    "      -? or -h       - this help screen",
    "      -s filename    - specify sprite filename",
};

void printLine(std::ostream& out, std::string_view first, std::string_view second = {}) {
    out << first << second << '\n' << std::flush;
}

CommandLine endWith(int status) {
    CommandLine result;
    result.run = false;
    result.exitStatus = status;
    return result;
}

}  // namespace

CommandLine readCommandLine(int argc, const char* const* argv, std::ostream& out) {
    CommandLine result;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const pc::PathOrigin origin = pc::commandLineOrigin(argument);
        const bool hostPath = origin == pc::PathOrigin::kHost;
        if (!hostPath && !argument.empty() && (argument[0] == '-' || argument[0] == '/')) {
            // A lone "-" or "/" gives '\0', which lands in the invalid-option case.
            const char option = argument.size() > 1 ? argument[1] : '\0';
            switch (option) {
                case '?':
                case 'H':
                case 'h':
                    for (std::string_view line : kUsage) printLine(out, line);
                    return endWith(0);
                case 'S':
                case 's':
                    // "-s" as the last argument has no filename after it.
                    if (i + 1 >= argc) {
                        printLine(out, argument, " - missing sprite filename");
                        return endWith(-1);
                    }
                    // The pre-increment consumes the filename, so the loop does not read it again.
                    result.spriteSheetPath = argv[++i];
                    result.spriteSheetOrigin = pc::commandLineOrigin(result.spriteSheetPath);
                    break;
                default:
                    printLine(out, argument, " - invalid command line option");
                    return endWith(-1);
            }
        } else {
            // A second file name is refused, but an empty first one ("") may be replaced.
            if (result.boardFileName && *result.boardFileName) {
                printLine(out, argument, " - invalid argument");
                return endWith(-1);
            }
            result.boardFileName = argv[i];
            result.boardFileOrigin = origin;
        }
    }
    return result;
}

}  // namespace boardedit
