// A program run to its end under /usr/bin/time, which reports its peak
// resident memory and its time. (A child forked from the bench and measured
// from inside would count the bench's own memory up to its exec as well.)
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/dos_file.h"

namespace benchprogram {

struct TimedRun {
    int status = -1;  // the exit status; -1 when it did not end by itself or time reported nothing
    long peakKiB = 0;
    double seconds = 0;      // as time reports it, in hundredths
    double wallSeconds = 0;  // from start to end, on the bench's clock
    double cpuSeconds = 0;   // user and system time as time reports them, in hundredths
};

// `args` is the program and its arguments; `report` a scratch file for
// time's figures.
inline TimedRun runTimed(const std::vector<std::string>& args, const std::string& report) {
    std::vector<std::string> command = {"/usr/bin/time", "-f", "%M %e %U %S", "-o", report};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    TimedRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (const pc::FileHandle file(std::fopen(report.c_str(), "r")); file) {
        double user = 0, system = 0;
        if (std::fscanf(file.get(), "%ld %lf %lf %lf", &run.peakKiB, &run.seconds, &user, &system) != 4) run.status = -1;
        run.cpuSeconds = user + system;
    } else {
        run.status = -1;
    }
    return run;
}

}  // namespace benchprogram
