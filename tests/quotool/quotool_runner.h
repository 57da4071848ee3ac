// Runs the real quotool program, as a user's shell would, and collects its
// exit status and what it printed.
#pragma once

#include <string>
#include <vector>

namespace quotooltest {

struct Run {
    int status = -1;  // the exit status; -1 if it did not exit normally
    std::string out;
    std::string err;
};

// quotool with the arguments, started in the folder (the current one when
// empty), with nothing on its standard input.
Run runQuotool(const std::vector<std::string>& args, const std::string& folder = {});

// Another program the same way: argv[0] is its path.
Run runProgram(const std::vector<std::string>& argv, const std::string& folder = {});

// The path of the quotool program under test.
std::string quotoolProgram();

}  // namespace quotooltest
