// A program run to its end under /usr/bin/time, which reports its peak
// resident memory and its time. (A child forked from the bench and measured
// from inside would count the bench's own memory up to its exec as well.)
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pc/dos_file.h"

namespace benchprogram {

struct TimedRun {
    int status = -1;  // the exit status; -1 when it did not end by itself or time reported nothing
    long peakKiB = 0;
    double seconds = 0;
};

// `args` is the program and its arguments; `report` a scratch file for
// time's figures.
inline TimedRun runTimed(const std::vector<std::string>& args, const std::string& report) {
    std::vector<std::string> command = {"/usr/bin/time", "-f", "%M %e", "-o", report};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    TimedRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (const pc::FileHandle file(std::fopen(report.c_str(), "r")); file) {
        if (std::fscanf(file.get(), "%ld %lf", &run.peakKiB, &run.seconds) != 2) run.status = -1;
    } else {
        run.status = -1;
    }
    return run;
}

}  // namespace benchprogram
