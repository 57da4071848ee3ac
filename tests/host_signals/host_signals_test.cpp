// The editors as processes of the host, sent real signals: TERM (the
// session ends) and HUP (the terminal went away) with unsaved work end the
// program by its own hand, the work in the recovery copy and one line
// naming it, with the status a shell shows for the signal. A program
// without its handlers would be ended by the signal itself, leaving
// nothing. Each editor runs on the headless machine, started as the window
// programs start (headless_editor).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/pc_files/scratch_dir.h"
#include "tests/support/case_name.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The new board after Esc and Ins: a value-1 pad in the first cell of its
// first line, the rest as a new board has them.
std::string editedNewBoard() {
    std::string board;
    for (int row = 0; row < 15; ++row) {
        const std::string cell = row < 5 || row >= 10 ? "1 8 0" : "1 0 0";
        if (row > 0) board += "\r\n";
        for (int k = 0; k < 7; ++k) board += (k > 0 ? "  " : "") + (row == 0 && k == 0 ? "1 0 0" : cell);
    }
    return board;
}

// A sheet of 40,320 bytes none of which the loader changes.
std::string sheet() {
    std::string bytes(40'320, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 3 + 1);
    return bytes;
}
// The sheet after a left click on the frame's first pixel, in the left
// button's colour at start (31).
std::string paintedSheet() {
    std::string bytes = sheet();
    bytes[0] = 31;
    return bytes;
}

struct SignalCase {
    const char* name;
    const char* program;
    int signal;
    int status;
    std::vector<std::string> args;
    const char* copy;  // where the copy goes, from the folder it runs in
    std::string (*expected)();
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

// The editor's process, running in a folder of its own.
class EditorProcess {
public:
    EditorProcess(const ScratchDir& dir, const SignalCase& c) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        std::vector<std::string> words{HEADLESS_EDITOR, c.program};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        // The editor's own defaults: a recovery interval long past the test.
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) {
            const std::string_view var = *e;
            if (var.rfind("QUOBBLE_RECOVERY_SECONDS=", 0) != 0 && var.rfind("QUOBBLE_NO_MOUSE=", 0) != 0)
                env.push_back(*e);
        }
        env.push_back(nullptr);
        const std::string errPath = dir.path("err.txt");
        const std::string folder = dir.path();
        pid_ = fork();
        if (pid_ == 0) {
            // The child: only calls that are safe after a fork, then exec.
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (chdir(folder.c_str()) != 0 || err < 0 || dup2(pipeEnds[1], 1) < 0 || dup2(err, 2) < 0) _exit(126);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            close(err);
            execve(argv[0], argv.data(), env.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        out_ = pipeEnds[0];
    }
    ~EditorProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;

    bool started() const { return pid_ > 0 && out_ >= 0; }
    pid_t pid() const { return pid_; }

    // Waits up to `limit` for the line on its standard output.
    bool awaitLine(const std::string& line, std::chrono::milliseconds limit) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (output_.find(line + "\n") == std::string::npos) {
            using std::chrono::milliseconds;
            const auto left = std::chrono::duration_cast<milliseconds>(giveUp - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[256];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) return false;  // it ended
            output_.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    // Waits up to `limit` for it to end; its wait status, or -1 while it
    // still runs.
    int awaitEnd(std::chrono::milliseconds limit) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (true) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            if (std::chrono::steady_clock::now() >= giveUp) return -1;
            std::this_thread::sleep_for(5ms);
        }
    }

    const std::string& output() const { return output_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};

class HostSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(HostSignals, EndTheEditorWithTheUnsavedWorkInTheCopy) {
    const SignalCase& c = GetParam();
    ScratchDir dir;
    fs::copy_file(QUOBBLE_SOURCE_DIR "/content/default.pix", dir.path("default.pix"));
    fs::create_directory(dir.path("dat"));
    dir.write("a.pix", sheet());

    EditorProcess editor(dir, c);
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.awaitLine("edited", 30s)) << "the editor did not get to its edit: " << editor.output()
                                                 << dir.read("err.txt");
    EXPECT_FALSE(fs::exists(dir.path(c.copy))) << "a copy before the signal: the test would prove nothing";

    ASSERT_EQ(kill(editor.pid(), c.signal), 0);
    const int status = editor.awaitEnd(10s);
    ASSERT_NE(status, -1) << "still running 10 seconds after the signal";
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status)
                                      << " itself: no handler of the program caught it";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_EQ(dir.read(c.copy), c.expected());
    EXPECT_EQ(dir.read("err.txt"), std::string(c.program) + ": unsaved work written to " + c.copy + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Editors, HostSignals,
    ::testing::Values(SignalCase{"quoboard TERM", "quoboard", SIGTERM, 143, {}, "dat/untitled.recover", editedNewBoard},
                      SignalCase{"quoboard HUP", "quoboard", SIGHUP, 129, {}, "dat/untitled.recover", editedNewBoard},
                      SignalCase{"quopix TERM", "quopix", SIGTERM, 143, {"a.pix"}, "a.pix.recover", paintedSheet},
                      SignalCase{"quopix HUP", "quopix", SIGHUP, 129, {"a.pix"}, "a.pix.recover", paintedSheet}),
    testsupport::NamedCase{});

}  // namespace
