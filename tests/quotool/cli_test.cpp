// The command line every subcommand shares: help, version, dispatch and the
// answers to a wrong command line, through the real program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/quotool/quotool_runner.h"
#include "tests/support/case_name.h"

namespace {

using quotooltest::runQuotool;

struct CliCase {
    const char* name;
    std::vector<std::string> args;
    // 0 for help and version, 2 for a wrong command line. Status 1, a bad input, appears only in
    // the double-dash test.
    int status;
    const char* outStart;  // what standard output starts with
    const char* errStart;  // what standard error starts with
};

// Each case fixes only the start of each stream, so longer help texts can change without breaking
// the cases.
const CliCase kCases[] = {
    {"NothingGiven", {}, 2, "", "quotool: a command is needed\nusage: quotool COMMAND [ARGS...]\n"},
    {"ShortHelp", {"-h"}, 0, "usage: quotool COMMAND [ARGS...]\n", ""},
    {"LongHelp", {"--help"}, 0, "usage: quotool COMMAND [ARGS...]\n", ""},
    {"HelpCommand", {"help"}, 0, "usage: quotool COMMAND [ARGS...]\n", ""},
    {"Version", {"--version"}, 0, "quotool " QUOTOOL_VERSION "\n", ""},
    {"HelpOnASubcommand", {"help", "board", "check"}, 0, "usage: quotool board check FILE... [--strict] [--quiet]\n\nCheck board files", ""},
    {"HelpOnBoardExport", {"help", "board", "export"}, 0,
     "usage: quotool board export BOARD -o MAP.tmx|MAP.tmj [-s SHEET]\n\nWrite a board as a Tiled map.\n", ""},
    {"HelpOnBoardImport", {"help", "board", "import"}, 0,
     "usage: quotool board import MAP.tmx|MAP.tmj -o BOARD\n\nRead a board from a Tiled map.\n", ""},
    {"HelpOnAGroup", {"help", "board"}, 0, "usage: quotool board COMMAND [ARGS...]\n\nCommands:\n  board check ", ""},
    {"HelpSwitchOfASubcommand", {"board", "check", "-h"}, 0, "usage: quotool board check FILE...", ""},
    {"HelpOnAnUnknownCommand", {"help", "paint"}, 2, "", "quotool: no help for 'paint': it is not a command\n"},
    {"HelpOnAnUnknownSubcommand", {"help", "board", "paint"}, 2, "", "quotool: no help for 'board paint'\n"},
    {"HelpOnMoreWordsThanACommand", {"help", "board", "import", "extra"}, 2, "",
     "quotool: no help for 'board import extra'\n"},
    {"UnknownCommand", {"paint"}, 2, "", "quotool: 'paint' is not a quotool command\nusage: quotool COMMAND"},
    {"GroupAlone", {"board"}, 2, "", "quotool: 'board' needs a command\nusage: quotool board COMMAND [ARGS...]\n"},
    {"UnknownSubcommand", {"board", "paint"}, 2, "", "quotool: 'paint' is not a board command\n"},
    {"UnknownOption", {"board", "check", "--bogus", "x"}, 2, "",
     "quotool board check: unknown option '--bogus'\nusage: quotool board check FILE... [--strict] [--quiet]\n"
     "Try 'quotool help board check' for more.\n"},
    {"UnknownShortOption", {"board", "check", "-z", "x"}, 2, "", "quotool board check: unknown option '-z'\n"},
    {"ValueOnASwitch", {"board", "check", "--quiet=yes", "x"}, 2, "",
     "quotool board check: option --quiet takes no value\n"},
    {"NoOperands", {"board", "check", "--strict"}, 2, "", "quotool board check: no board file named\n"},
};

// Gives failures and case names the readable name instead of a byte dump.
void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class Cli : public testing::TestWithParam<CliCase> {};

TEST_P(Cli, AnswersWithStatusAndText) {
    const CliCase& c = GetParam();
    // No folder is given; none of these cases reads or writes files.
    const auto run = runQuotool(c.args);
    EXPECT_EQ(run.status, c.status);
    // substr of a shorter output returns the whole output, which then fails to equal the longer
    // expected start.
    EXPECT_EQ(run.out.substr(0, std::string(c.outStart).size()), c.outStart) << run.out;
    EXPECT_EQ(run.err.substr(0, std::string(c.errStart).size()), c.errStart) << run.err;
    // Usage goes to the error stream, help to the output, never both.
    if (c.status == 2) {
        EXPECT_EQ(run.out, "");
    } else if (c.status == 0) {
        EXPECT_EQ(run.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Quotool, Cli, testing::ValuesIn(kCases),
                         testsupport::NamedCase{});

TEST(QuotoolCliHelp, ListsEverySubcommandWithItsSummary) {
    const auto run = runQuotool({"-h"});
    // The spacing is checked exactly, so the summary column must stay aligned at this width.
    EXPECT_NE(run.out.find("  board check       check board files as the board editor reads them\n"), std::string::npos)
        << run.out;
    // The help text also explains the exit statuses.
    EXPECT_NE(run.out.find("Exit status: 0 done, 1 an input was bad"), std::string::npos);
}

TEST(QuotoolCliHelp, HelpCommandAndHelpSwitchAgree) {
    // The text must be byte for byte the same whichever way help is asked for.
    EXPECT_EQ(runQuotool({"help", "board", "check"}).out, runQuotool({"board", "check", "--help"}).out);
}

TEST(QuotoolCliOptions, DoubleDashEndsTheOptions) {
    // "--strict" after "--" is a file name, and there is no such file.
    const auto run = runQuotool({"board", "check", "--", "--strict"});
    // Status 1 (a bad input) and not 2 (a wrong command line) shows "--strict" was taken as a file
    // name.
    EXPECT_EQ(run.status, 1);
    // The missing-file report goes to standard output, not to standard error.
    EXPECT_EQ(run.out, "--strict: no such file\n");
}

}  // namespace
