// Runs the real quotool program, as a user's shell would, and collects its
// exit status and what it printed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quotooltest {

struct Run {
    int status = -1;  // the exit status; -1 if it did not exit normally
    int signal = 0;   // the signal that ended it, if one did
    long peakKiB = 0;  // its peak resident memory
    std::string out;
    std::string err;
};

// What the run may use; 0: no limit.
struct Limits {
    std::size_t addressSpace = 0;  // bytes of address space (RLIMIT_AS)
    int cpuSeconds = 0;            // seconds of processor time (RLIMIT_CPU)
};

// quotool with the arguments, started in the folder (the current one when
// empty), with nothing on its standard input.
Run runQuotool(const std::vector<std::string>& args, const std::string& folder = {}, const Limits& limits = {});

// Another program the same way: argv[0] is its path.
Run runProgram(const std::vector<std::string>& argv, const std::string& folder = {}, const Limits& limits = {});

// The path of the quotool program under test.
std::string quotoolProgram();

}  // namespace quotooltest
