/*
 * Tests readCommandLine, which takes argc, argv and an output stream and returns a CommandLine.
 * The result says whether to run, gives the exit status and the sprite sheet and board file paths,
 * and tells where each path came from. run() prepends the program name and records both the final
 * output and the text held at each flush. A parameter table covers the command lines that print a
 * message and end the program; the plain tests cover lines that run.
 */
#include "boardedit/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace {

using boardedit::readCommandLine;

// The usage text is five lines, so printing it takes the five flushes checked in
// EachLineIsFlushedAtOnce.
const std::string kUsage =
    "Usage:\n"
    "  quoboard [options] [filename]\n"
    "    options:\n"
    "      -? or -h       - this help screen\n"
    "      -s filename    - specify sprite filename\n";

// An output stream that remembers what it held at each flush.
class FlushRecorder : public std::stringbuf {
public:
    // Holds the whole buffer text at each flush, so the entries grow and each one is a prefix of
    // the next.
    std::vector<std::string> atFlush;

protected:
    // std::ostream::flush reaches the buffer through pubsync, which calls this; returning 0
    // reports success.
    int sync() override {
        atFlush.push_back(str());
        return 0;
    }
};

struct Outcome {
    boardedit::CommandLine line;
    std::string output;
    std::vector<std::string> atFlush;
};

Outcome run(std::vector<const char*> arguments) {
    // argv[0] is the program name, so the parsed arguments start at index 1. arguments is a
    // by-value copy, so the caller's list is untouched.
    arguments.insert(arguments.begin(), "quoboard");
    FlushRecorder buffer;
    std::ostream out(&buffer);
    Outcome outcome;
    outcome.line = readCommandLine(static_cast<int>(arguments.size()), arguments.data(), out);
    outcome.output = buffer.str();
    outcome.atFlush = buffer.atFlush;
    return outcome;
}

struct Case {
    const char* name;
    std::vector<const char*> arguments;
    std::string output;
    int status;  // for a command line that ends the program
};
// Lets gtest name each case by its name field in the test output.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class EndingCommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(EndingCommandLine, PrintsAndEnds) {
    const Case& c = GetParam();
    const Outcome outcome = run(c.arguments);
    EXPECT_FALSE(outcome.line.run);
    EXPECT_EQ(outcome.line.exitStatus, c.status);
    EXPECT_EQ(outcome.output, c.output);
    // -1 as an 8-bit unsigned value is 255, the status a shell reports; 0 stays 0.
    EXPECT_EQ(static_cast<uint8_t>(outcome.line.exitStatus), c.status == 0 ? 0 : 255) << "what the shell sees";
}

// The table shows the rules. An option is read from its second character only (-help is help). The
// first argument that ends the line decides (help before -x, -x before help). A second file name
// is an "invalid argument", and -s or /S given last lacks its file name. /x1 and /S count as
// options, but a longer slash path after a name counts as a second file name.
INSTANTIATE_TEST_SUITE_P(
    Table, EndingCommandLine,
    ::testing::Values(
        Case{"InvalidOption", {"-x"}, "-x - invalid command line option\n", -1},
        Case{"LoneDash", {"-"}, "- - invalid command line option\n", -1},
        Case{"LoneSlash", {"/"}, "/ - invalid command line option\n", -1},
        Case{"WholeArgumentShown", {"-xyz"}, "-xyz - invalid command line option\n", -1},
        Case{"SecondFileName", {"a", "b"}, "b - invalid argument\n", -1},
        Case{"ThirdFileName", {"a", "-s", "p", "b", "c"}, "b - invalid argument\n", -1},
        Case{"SlashQuestion", {"/?"}, kUsage, 0},
        Case{"DashQuestion", {"-?"}, kUsage, 0},
        Case{"UpperH", {"-H"}, kUsage, 0},
        Case{"SlashH", {"/h"}, kUsage, 0},
        Case{"OnlySecondCharacterCounts", {"-help"}, kUsage, 0},
        Case{"HelpBeforeInvalid", {"-h", "-x"}, kUsage, 0},
        Case{"InvalidBeforeHelp", {"-x", "-h"}, "-x - invalid command line option\n", -1},
        Case{"HelpAfterAFileName", {"level1", "-h"}, kUsage, 0},
        Case{"SpriteOptionLast", {"-s"}, "-s - missing sprite filename\n", -1},
        Case{"SpriteOptionLastAfterOthers", {"level1", "/S"}, "/S - missing sprite filename\n", -1},
        Case{"SlashX1", {"/x1"}, "/x1 - invalid command line option\n", -1},
        Case{"HostPathAfterAName", {"level1", "/home/me/level2"}, "/home/me/level2 - invalid argument\n", -1},
        Case{"NameAfterAHostPath", {"./level2", "level1"}, "level1 - invalid argument\n", -1}),
    testsupport::NamedCase{});

TEST(CommandLine, NoArguments) {
    const Outcome outcome = run({});
    EXPECT_TRUE(outcome.line.run);
    // Without -s, the sprite sheet is ".\\default.pix". No board name was given, so boardFileName
    // is null.
    EXPECT_EQ(outcome.line.spriteSheetPath, ".\\default.pix");
    EXPECT_EQ(outcome.line.boardFileName, nullptr);
    EXPECT_EQ(outcome.output, "");
}

TEST(CommandLine, SpriteOptionTakesTheNextArgumentWhole) {
    // -s takes the next argument as its file name even when it looks like an option, so no help is
    // printed.
    Outcome outcome = run({"-s", "-h"});
    EXPECT_TRUE(outcome.line.run);
    EXPECT_EQ(outcome.line.spriteSheetPath, "-h");
    EXPECT_EQ(outcome.output, "") << "no usage text";

    // Only the second character counts, so -sprite acts as -s.
    outcome = run({"-sprite", "my.pix"});
    EXPECT_TRUE(outcome.line.run);
    EXPECT_EQ(outcome.line.spriteSheetPath, "my.pix");
    EXPECT_EQ(outcome.line.boardFileName, nullptr);

    outcome = run({"/S", "a.pix", "-s", "b.pix", "level2"});
    EXPECT_EQ(outcome.line.spriteSheetPath, "b.pix") << "the last one counts";
    EXPECT_STREQ(outcome.line.boardFileName, "level2");
}

TEST(CommandLine, BoardFileNameIsTheArgumentItself) {
    std::vector<const char*> arguments = {"quoboard", "boards\\x"};
    std::ostringstream out;
    // readCommandLine is called directly so the returned pointer can be compared with the caller's
    // own argv entry.
    const auto line = readCommandLine(2, arguments.data(), out);
    EXPECT_TRUE(line.run);
    EXPECT_EQ(line.boardFileName, arguments[1]) << "not a copy";
    EXPECT_EQ(line.spriteSheetPath, ".\\default.pix");
}

TEST(CommandLine, HostPathsNameTheBoardFileNotAnOption) {
    struct Expect {
        const char* argument;
        pc::PathOrigin origin;
    };
    // Arguments starting with "/", "./" or "../" are board file names of origin kHost; plain names
    // and backslash paths are kShell.
    for (const Expect e : {Expect{"/home/me/boards/level1", pc::PathOrigin::kHost},
                           Expect{"./level1", pc::PathOrigin::kHost}, Expect{"../boards/level1", pc::PathOrigin::kHost},
                           Expect{"level1", pc::PathOrigin::kShell}, Expect{"boards\\level1", pc::PathOrigin::kShell}}) {
        SCOPED_TRACE(e.argument);
        const Outcome outcome = run({e.argument});
        EXPECT_TRUE(outcome.line.run);
        EXPECT_STREQ(outcome.line.boardFileName, e.argument);
        EXPECT_EQ(outcome.line.boardFileOrigin, e.origin);
        EXPECT_EQ(outcome.output, "");
    }
    const Outcome sheet = run({"-s", "/home/me/art/default.pix", "/home/me/boards/level1"});
    EXPECT_EQ(sheet.line.spriteSheetPath, "/home/me/art/default.pix");
    EXPECT_EQ(sheet.line.spriteSheetOrigin, pc::PathOrigin::kHost);
    // The built-in sprite path has origin kTyped, while one given with -s in shell form is kShell.
    EXPECT_EQ(run({}).line.spriteSheetOrigin, pc::PathOrigin::kTyped) << "the program's own .\\default.pix";
    EXPECT_EQ(run({"-s", "my.pix"}).line.spriteSheetOrigin, pc::PathOrigin::kShell);
}

TEST(CommandLine, AnEmptyFileNameMayBeFollowedByAnother) {
    // An empty first argument does not take the file-name place, so "level1" is not rejected as a
    // second name.
    const Outcome outcome = run({"", "level1"});
    EXPECT_TRUE(outcome.line.run);
    EXPECT_STREQ(outcome.line.boardFileName, "level1");
    EXPECT_EQ(outcome.output, "");
}

TEST(CommandLine, EachLineIsFlushedAtOnce) {
    const Outcome usage = run({"-?"});
    // Printing usage takes one flush per usage line.
    ASSERT_EQ(usage.atFlush.size(), 5u);
    size_t end = 0;
    for (const std::string& text : usage.atFlush) {
        // find gives the position of the next newline, and + 1 moves past it, so substr(0, end) is
        // the usage text up to and including the current line.
        end = kUsage.find('\n', end) + 1;
        EXPECT_EQ(text, kUsage.substr(0, end));
    }
    const Outcome error = run({"a", "b"});
    // An error message is a single line written with a single flush.
    EXPECT_EQ(error.atFlush, std::vector<std::string>{"b - invalid argument\n"});
}

}  // namespace
