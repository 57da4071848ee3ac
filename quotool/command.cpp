/*
 * Keeps the table of registered subcommands and turns a subcommand's argument list into Arguments
 * before calling its run function. Registration copies each Command into a deque and inserts a
 * pointer to the copy into a vector kept sorted by group, then verb; commands, findCommand and
 * isGroup all read that vector. runCommand matches options against the command's Option list,
 * answers -h and --help itself, and reports mistakes through usageError, which prints the usage
 * line and a help hint and returns kBadUsage. failure and numberOption print their errors on
 * standard error through the same helper.
 */
#include "quotool/command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <new>

namespace quotool {

namespace {

// The commands themselves, kept where they will not move.
std::deque<Command>& store() {
    // A function-local static exists before any Registration constructor uses it during static
    // initialisation, whatever order the source files initialise in. A deque never moves its
    // elements on emplace_back, so the pointers kept in table() stay valid.
    static std::deque<Command> commands;
    return commands;
}

// Pointers to them, ordered by group and verb.
std::vector<const Command*>& table() {
    // Also a function-local static, so registrations from any file's static initialisation find it
    // already built.
    static std::vector<const Command*> registered;
    return registered;
}

void printError(const std::string& text) {
    // Whole, a NUL in a name from a file included.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// A message on one line, whatever a file put into the names it tells:
// control characters are shown as \xNN, not sent to the terminal.
std::string oneLine(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII and every byte from 0x80 up pass through unchanged; only bytes below
        // 0x20 and DEL (0x7F) are escaped, so a newline (0x0A) is shown as the four characters
        // \x0A.
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        constexpr char kHex[] = "0123456789ABCDEF";
        shown += "\\x";
        // The high nibble, then the low one: byte 0x1B gives "1" and then "B".
        shown += kHex[byte >> 4];
        shown += kHex[byte & 0xF];
    }
    return shown;
}

std::string usageLine(const Command& command) {
    std::string line = "usage: " + commandName(command);
    // The synopsis is dereferenced, so it must not be null; an empty one adds nothing, which
    // avoids a trailing space.
    if (*command.synopsis) line += std::string(" ") + command.synopsis;
    return line + "\n";
}

const Option* findLong(const Command& command, std::string_view name) {
    for (const Option& option : command.options)
        if (name == option.longName) return &option;
    return nullptr;
}

const Option* findShort(const Command& command, char name) {
    for (const Option& option : command.options)
        if (option.shortName != 0 && option.shortName == name) return &option;
    return nullptr;
}

}  // namespace

bool Arguments::has(std::string_view longName) const { return value(longName) != nullptr; }

// Every pair is scanned and the last match kept, so "--scale 2 --scale 3" gives "3". Switches are
// stored with an empty value, so has() is true for them too.
const std::string* Arguments::value(std::string_view longName) const {
    const std::string* found = nullptr;
    for (const auto& [name, given] : given_)
        if (name == longName) found = &given;
    return found;
}

void Arguments::add(std::string_view longName, std::string value) { given_.emplace_back(longName, std::move(value)); }

// Copies the command into the store first, then inserts a pointer to that copy at upper_bound,
// which keeps the vector ordered by group and then verb. A duplicate group and verb lands after
// the earlier one, and findCommand returns the first.
Registration::Registration(const Command& given) {
    const Command& command = store().emplace_back(given);
    auto& registered = table();
    const auto before = [](const Command* a, const Command* b) {
        const int byGroup = std::strcmp(a->group, b->group);
        return byGroup != 0 ? byGroup < 0 : std::strcmp(a->verb, b->verb) < 0;
    };
    registered.insert(std::upper_bound(registered.begin(), registered.end(), &command, before), &command);
}

std::vector<const Command*> commands() { return table(); }

// A linear scan of the sorted table that stops at the first match.
const Command* findCommand(std::string_view group, std::string_view verb) {
    for (const Command* command : table())
        if (group == command->group && verb == command->verb) return command;
    return nullptr;
}

bool isGroup(std::string_view group) {
    return std::any_of(table().begin(), table().end(), [&](const Command* c) { return group == c->group; });
}

std::string commandName(const Command& command) {
    return std::string("quotool ") + command.group + " " + command.verb;
}

// The whole report is built as one string, so it goes out in a single write.
int usageError(const Command& command, std::string_view message) {
    printError(commandName(command) + ": " + std::string(message) + "\n" + usageLine(command) + "Try 'quotool help " +
               command.group + " " + command.verb + "' for more.\n");
    return kBadUsage;
}

int failure(std::string_view message) {
    // The message goes through oneLine, so names taken from a file can't put control characters on
    // the terminal.
    printError("quotool: " + oneLine(message) + "\n");
    return kFailed;
}

// An absent option returns true and leaves value untouched, so the caller's default stands.
// from_chars must consume the whole text: "3x" and "" are both rejected, as are a leading '+' or
// space and any number outside low..high. With a range of 1 to 8, "9" puts kBadUsage in status and
// returns false.
bool numberOption(const Invocation& call, std::string_view longName, int low, int high, int& value, int& status) {
    const std::string* text = call.arguments.value(longName);
    if (!text) return true;
    int number = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    if (error == std::errc() && end == text->data() + text->size() && number >= low && number <= high) {
        value = number;
        return true;
    }
    status = usageError(call.command, "--" + std::string(longName) + " takes a whole number from " +
                                          std::to_string(low) + " to " + std::to_string(high));
    return false;
}

namespace {

// "  -o, --output OUT.png    where the picture goes"
std::string optionLine(char shortName, const std::string& longName, const char* valueName, const char* description) {
    std::string left = "  ";
    // Without a short name, four spaces stand in for "-o, ", so the long names line up.
    left += shortName ? std::string("-") + shortName + ", " : std::string("    ");
    left += "--" + longName;
    if (valueName) left += std::string(" ") + valueName;
    // The left column is padded to at least 28 characters, always leaving at least two spaces
    // before the description. "  -o, --output OUT.png" is 22 characters, so six spaces are added.
    left.resize(std::max<std::size_t>(left.size() + 2, 28), ' ');
    return left + description + "\n";
}

}  // namespace

std::string helpText(const Command& command) {
    std::string summary = command.summary;
    // The first letter is upper-cased and a full stop added: "draw a board as a PNG picture"
    // becomes "Draw a board as a PNG picture.".
    if (!summary.empty()) summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    std::string text = usageLine(command) + "\n" + summary + ".\n";
    if (*command.details) text += std::string("\n") + command.details + "\n";
    text += "\nOptions:\n";
    for (const Option& option : command.options)
        text += optionLine(option.shortName, option.longName, option.valueName, option.description);
    // Help is listed last and is not part of command.options.
    text += optionLine('h', "help", nullptr, "show this help");
    return text;
}

int runCommand(const Command& command, std::span<const std::string_view> args) {
    Arguments arguments;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // An argument that doesn't start with '-', or is only one character long (such as "-" on
        // its own), is an operand, as is everything after "--".
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            arguments.operands.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        // Help is answered where it appears. An unknown option earlier on the line has already
        // returned a usage error.
        if (arg == "-h" || arg == "--help") {
            std::fputs(helpText(command).c_str(), stdout);
            return kDone;
        }
        const Option* option = nullptr;
        std::string_view attached;  // a value given in the same argument
        bool hasAttached = false;
        // A long option may carry its value after '='. For a short option, anything after the
        // letter is its value ("-oout.png"), so switches can't be bundled: "-qv" makes "v" an
        // attached value and is rejected.
        if (arg[1] == '-') {
            std::string_view name = arg.substr(2);
            if (const auto equals = name.find('='); equals != std::string_view::npos) {
                attached = name.substr(equals + 1);
                hasAttached = true;
                name = name.substr(0, equals);
            }
            option = findLong(command, name);
        } else {
            option = findShort(command, arg[1]);
            if (arg.size() > 2) {
                attached = arg.substr(2);
                hasAttached = true;
            }
        }
        if (!option) return usageError(command, "unknown option '" + std::string(arg) + "'");
        const std::string shown = std::string("--") + option->longName;
        if (!option->valueName) {
            if (hasAttached) return usageError(command, "option " + shown + " takes no value");
            arguments.add(option->longName, "");
            continue;
        }
        if (hasAttached) {
            arguments.add(option->longName, std::string(attached));
        } else if (i + 1 < args.size()) {
            // The next argument is taken as the value even when it starts with '-'.
            arguments.add(option->longName, std::string(args[++i]));
        } else {
            return usageError(command, "option " + shown + " needs a value (" + option->valueName + ")");
        }
    }
    // Only bad_alloc is turned into a failure; other exceptions leave this function.
    try {
        return command.run(Invocation{command, arguments});
    } catch (const std::bad_alloc&) {
        // Every output still open was dropped on the way here.
        return failure("out of memory");
    }
}

}  // namespace quotool
