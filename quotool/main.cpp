// quotool: the editors' boards and sprite sheet from the command line.
// Dispatches "quotool GROUP VERB ARGS..." to the registered subcommands.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos_file.h"
#include "quotool/command.h"

#ifndef QUOTOOL_VERSION
// Used by --version when the build gives no QUOTOOL_VERSION of its own.
#define QUOTOOL_VERSION "unknown"
#endif

namespace {

using quotool::kBadUsage;
using quotool::kDone;

// Looked for only as the first word or right after a group name; words after the verb reach the
// command untouched by main.
bool isHelpSwitch(std::string_view arg) { return arg == "-h" || arg == "--help"; }

// The list of subcommands, of every group or of one.
std::string commandList(std::string_view group) {
    std::string text;
    for (const quotool::Command* command : quotool::commands()) {
        // An empty group lists every registered command; otherwise only those whose group matches
        // exactly.
        if (!group.empty() && group != command->group) continue;
        std::string name = std::string("  ") + command->group + " " + command->verb;
        // Names shorter than 20 characters are padded so the summaries line up: "  map import" (12
        // characters) gets 8 spaces. A longer name is kept whole and its summary follows it at
        // once.
        if (name.size() < 20) name.resize(20, ' ');
        text += name + command->summary + "\n";
    }
    return text;
}

std::string generalUsage() {
    return "usage: quotool COMMAND [ARGS...]\n"
           "       quotool help COMMAND\n"
           "       quotool --version\n";
}

std::string generalHelp() {
    return generalUsage() +
           "\nThe Quobble boards and sprite sheet from the command line.\n"
           "\nCommands:\n" +
           commandList("") +
           "\nExit status: 0 done, 1 an input was bad or an output could not be written,\n"
           "2 the command line was wrong. 'quotool help COMMAND' tells more about one.\n";
}

std::string groupUsage(std::string_view group) {
    return "usage: quotool " + std::string(group) + " COMMAND [ARGS...]\n\nCommands:\n" + commandList(group);
}

// Every command-line fault goes to stderr with the usage that fits it and ends as kBadUsage,
// unlike a command's own failures.
int badUsage(const std::string& message, const std::string& usage) {
    std::fputs(("quotool: " + message + "\n" + usage).c_str(), stderr);
    return kBadUsage;
}

int print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return kDone;
}

// quotool help [GROUP [VERB]]
int help(std::span<const std::string_view> topic) {
    // With no topic, help prints the same full help as -h.
    if (topic.empty()) return print(generalHelp());
    if (!quotool::isGroup(topic[0]))
        return badUsage("no help for '" + std::string(topic[0]) + "': it is not a command", generalUsage());
    if (topic.size() == 1) return print(groupUsage(topic[0]));
    const quotool::Command* command = quotool::findCommand(topic[0], topic[1]);
    // A known group with an unknown verb, or more than two words, is refused. The message echoes
    // every word asked for, so "help map import extra" reports "map import extra".
    if (!command || topic.size() > 2) {
        std::string asked;
        for (const std::string_view word : topic) asked += (asked.empty() ? "" : " ") + std::string(word);
        return badUsage("no help for '" + asked + "'", groupUsage(topic[0]));
    }
    return print(quotool::helpText(*command));
}

}  // namespace

int main(int argc, char** argv) {
    pc::removeTemporariesOnSignals();
    // Arguments are the host's own paths, not DOS ones.
    pc::setPathStyle(pc::PathStyle::kHost);

    // argv[0] is dropped. The views point into argv, which lives for the whole run.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) return badUsage("a command is needed", generalUsage() + "Try 'quotool -h' for more.\n");
    const std::string_view first = args[0];
    if (isHelpSwitch(first)) return print(generalHelp());
    if (first == "--version") return print("quotool " QUOTOOL_VERSION "\n");
    // "help" is taken before any group lookup, so as a first word it always means the help
    // command.
    if (first == "help") return help(std::span<const std::string_view>(args).subspan(1));
    if (!quotool::isGroup(first)) {
        return badUsage("'" + std::string(first) + "' is not a quotool command",
                        generalUsage() + "Try 'quotool -h' for the commands.\n");
    }
    if (args.size() < 2) return badUsage("'" + std::string(first) + "' needs a command", groupUsage(first));
    // "GROUP -h" shows the group's commands instead of being read as a verb.
    if (isHelpSwitch(args[1])) return print(groupUsage(first));
    const quotool::Command* command = quotool::findCommand(first, args[1]);
    if (!command) {
        return badUsage("'" + std::string(args[1]) + "' is not a " + std::string(first) + " command",
                        groupUsage(first));
    }
    // The command gets only the words after its verb, and what it returns is the exit status.
    return quotool::runCommand(*command, std::span<const std::string_view>(args).subspan(2));
}
