// The subcommands of quotool and how they find the program: each one lives
// in its own source file and adds itself to one table with a Registration,
// so a new subcommand is a new file and nothing else changes.
//
//     namespace {
//     constexpr quotool::Option kOptions[] = {
//         {"output", 'o', "OUT.png", "where the picture goes"},
//     };
//     int run(const quotool::Invocation& call) { ... }
//     const quotool::Registration reg{{"board", "render", "FILE -o OUT.png",
//                                      "draw a board as a PNG picture", "More text.", kOptions, run}};
//     }
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quotool {

// Exit statuses.
constexpr int kDone = 0;
constexpr int kFailed = 1;    // an input was bad or an output could not be written
constexpr int kBadUsage = 2;  // the command line was wrong

// An option of a subcommand: --long (and -s when short is not 0); one that
// names a value takes it as the next argument or after '=' (--scale=3).
struct Option {
    const char* longName;
    char shortName;
    const char* valueName;  // nullptr for a plain switch
    const char* description;
};

// The command line of one run of a subcommand, once its options are known.
class Arguments {
public:
    std::vector<std::string> operands;

    // The switch or valued option was given.
    bool has(std::string_view longName) const;
    // The value of the option's last occurrence, or nullptr.
    const std::string* value(std::string_view longName) const;

    void add(std::string_view longName, std::string value);

private:
    std::vector<std::pair<std::string, std::string>> given_;
};

struct Command;

struct Invocation {
    const Command& command;
    const Arguments& arguments;
};

struct Command {
    const char* group;     // "board"
    const char* verb;      // "check"
    const char* synopsis;  // what follows "quotool board check": "FILE... [--strict] [--quiet]"
    const char* summary;   // one line for the list of subcommands
    const char* details;   // paragraphs for "quotool help board check"
    std::span<const Option> options;
    int (*run)(const Invocation&);
};

// Adds a copy of the command to the table (at static initialisation).
struct Registration {
    explicit Registration(const Command& command);
};

// Every registered command, ordered by group and verb.
std::vector<const Command*> commands();
const Command* findCommand(std::string_view group, std::string_view verb);
bool isGroup(std::string_view group);

// "quotool board check".
std::string commandName(const Command& command);

// Reports a wrong command line: "quotool board check: MESSAGE", the usage
// line and where to find more, on standard error. Answers kBadUsage.
int usageError(const Command& command, std::string_view message);

// Reports a failure, "quotool: MESSAGE", on standard error. Answers kFailed.
int failure(std::string_view message);

// The whole number from low to high that the option gives, or value left
// as it is when the option is not there. False after a usage error ("--scale
// takes a whole number from 1 to 8"), whose status is in `status`.
[[nodiscard]] bool numberOption(const Invocation& call, std::string_view longName, int low, int high, int& value,
                                int& status);

// The full help text of a command (usage, what it does, its options).
std::string helpText(const Command& command);

// Runs the command on its arguments (everything after its verb): options
// parsed, -h and --help answered, wrong options reported with kBadUsage.
int runCommand(const Command& command, std::span<const std::string_view> args);

}  // namespace quotool
