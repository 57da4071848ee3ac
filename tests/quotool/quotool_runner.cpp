/*
 * Starts a program as a child process with standard input from /dev/null, and standard output and
 * error sent to fresh temporary files. It runs in the given folder when one is named, under
 * address-space and processor-time limits when they are nonzero. The parent waits for the child,
 * records its exit status or ending signal and its peak resident memory, then reads both files
 * into the result and unlinks them. runQuotool puts the quotool binary's path in front of the
 * arguments and goes through runProgram.
 */
#include "tests/quotool/quotool_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace quotooltest {

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string quotoolProgram() { return QUOTOOL_BINARY; }

Run runQuotool(const std::vector<std::string>& args, const std::string& folder, const Limits& limits) {
    std::vector<std::string> argv{QUOTOOL_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, folder, limits);
}

Run runProgram(const std::vector<std::string>& args, const std::string& folder, const Limits& limits) {
    char outName[] = "/tmp/quotool-out-XXXXXX";
    char errName[] = "/tmp/quotool-err-XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    Run run;
    // If either temporary file can't be made, the Run comes back with status -1 and empty output.
    if (outFd < 0 || errFd < 0) return run;

    std::vector<char*> argv;
    // execv takes non-const char pointers. The copies give writable strings that outlive the exec
    // call.
    std::vector<std::string> copies(args);
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);

    // Stdio buffers are flushed before fork, so pending output is not written a second time by the
    // child.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        // The child leaves with _exit(127) on any setup failure, which shows up as status 127 in
        // the parent.
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
        if (limits.addressSpace != 0) {
            const rlimit most{limits.addressSpace, limits.addressSpace};
            if (setrlimit(RLIMIT_AS, &most) != 0) _exit(127);
        }
        if (limits.cpuSeconds != 0) {
            const rlimit most{static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds)};
            if (setrlimit(RLIMIT_CPU, &most) != 0) _exit(127);
        }
        // execv only returns if it failed.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int waitStatus = 0;
    rusage usage {};
    if (child > 0 && wait4(child, &waitStatus, 0, &usage) == child) {
        if (WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
        if (WIFSIGNALED(waitStatus)) run.signal = WTERMSIG(waitStatus);
        // On Linux, ru_maxrss is counted in KiB.
        run.peakKiB = usage.ru_maxrss;
    }
    close(outFd);
    close(errFd);
    // The files are read again by name after the descriptors are closed.
    run.out = slurp(outName);
    run.err = slurp(errName);
    unlink(outName);
    unlink(errName);
    return run;
}

}  // namespace quotooltest
