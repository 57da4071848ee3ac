// quotool as a process of the host: TERM, INT and HUP sent while a long
// board import writes its output remove the temporary file before the
// program ends, by that signal; and the write-behind of a long output asks
// the host to start writing (sync_file_range with SYNC_FILE_RANGE_WRITE),
// never to wait, as strace sees the real call.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/pc_files/scratch_dir.h"
#include "tests/quotool/quotool_runner.h"
#include "tests/support/case_name.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t n = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                           static_cast<uint8_t>(bytes[i + 2]);
        for (const int shift : {18, 12, 6, 0}) text += kDigits[n >> shift & 63];
    }
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const uint32_t n = static_cast<uint8_t>(bytes[i]) << 16 | (two ? static_cast<uint8_t>(bytes[i + 1]) << 8 : 0);
        text += kDigits[n >> 18 & 63];
        text += kDigits[n >> 12 & 63];
        text += two ? kDigits[n >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

// `rows` rows of the tile number 1, each a little-endian 32-bit number, as
// zlib data: made a block at a time, so the map stays small however long.
std::string compressedRows(int64_t rows) {
    constexpr int64_t kBlockRows = 4096;
    std::string block;
    for (int64_t i = 0; i < kBlockRows * 7; ++i) block += std::string("\x01\x00\x00\x00", 4);
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::string out;
    char buffer[1 << 16];
    for (int64_t done = 0; done < rows;) {
        const int64_t now = std::min(kBlockRows, rows - done);
        done += now;
        z.next_in = reinterpret_cast<Bytef*>(block.data());
        z.avail_in = static_cast<uInt>(now * 7 * 4);
        const int flush = done == rows ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

// A map of `rows` rows of value-1 pads, its tileset of one tile inside it,
// its data base64 and zlib as Tiled writes it: small, and a long board.
std::string longMap(int64_t rows) {
    std::ostringstream map;
    map << R"({"type": "map", "version": "1.8", "orientation": "orthogonal", "renderorder": "right-down",)"
        << R"( "width": 7, "height": )" << rows << R"(, "tilewidth": 32, "tileheight": 32, "infinite": false,)"
        << R"( "nextlayerid": 2, "nextobjectid": 1, "tilesets": [{"firstgid": 1, "name": "pads", "tilewidth": 32,)"
        << R"( "tileheight": 32, "tilecount": 1, "columns": 1, "image": "pads.png", "imagewidth": 32,)"
        << R"( "imageheight": 32, "tiles": [{"id": 0, "properties": [{"name": "value", "type": "int", "value": 1},)"
        << R"( {"name": "painted", "type": "bool", "value": false}]}]}],)"
        << R"( "layers": [{"type": "tilelayer", "id": 1, "name": "pads", "x": 0, "y": 0, "width": 7, "height": )"
        << rows << R"(, "opacity": 1, "visible": true, "encoding": "base64", "compression": "zlib", "data": ")"
        << base64(compressedRows(rows)) << "\"}]}\n";
    return map.str();
}

// Long enough that writing the board (about 50 bytes a row) and syncing it
// takes a second or so; the signal comes as soon as its temporary is there.
constexpr int64_t kLongRows = 2'000'000;

// ---- Signals --------------------------------------------------------------------

struct SignalCase {
    const char* name;
    int signal;
    int shellStatus;
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class QuotoolSignal : public ::testing::TestWithParam<SignalCase> {};

bool hasTemporary(const ScratchDir& dir) {
    for (const std::string& name : dir.names())
        if (name.starts_with(".out.tmp")) return true;
    return false;
}

TEST_P(QuotoolSignal, RemovesTheTemporaryFileAndEndsByTheSignal) {
    const SignalCase& c = GetParam();
    static const std::string map = longMap(kLongRows);
    ScratchDir dir;
    dir.write("long.tmj", map);

    std::string program = quotooltest::quotoolProgram();
    std::vector<std::string> words{program, "board", "import", "long.tmj", "-o", "out"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string folder = dir.path();
    const pid_t child = fork();
    if (child == 0) {
        // As a shell starts a command: the signals at their defaults.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull < 0 || chdir(folder.c_str()) != 0) _exit(126);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ASSERT_GT(child, 0);

    int status = 0;
    bool ended = false;
    const auto giveUp = std::chrono::steady_clock::now() + 120s;
    while (!hasTemporary(dir) && std::chrono::steady_clock::now() < giveUp) {
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(1ms);
    }
    if (ended) FAIL() << "quotool ended (wait status " << status << ") before its temporary file was seen";
    const bool seen = hasTemporary(dir);
    kill(child, c.signal);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(seen) << "no temporary file within the time";

    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status) << ", not by the signal";
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_EQ(128 + WTERMSIG(status), c.shellStatus);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"long.tmj"}) << "no temporary and no board left";
}

INSTANTIATE_TEST_SUITE_P(Quotool, QuotoolSignal,
                         ::testing::Values(SignalCase{"TERM", SIGTERM, 143}, SignalCase{"INT", SIGINT, 130},
                                           SignalCase{"HUP", SIGHUP, 129}),
                         testsupport::NamedCase{});

// ---- The write-behind, as the host sees it ------------------------------------------

std::string programOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

TEST(QuotoolWriteBehind, TheHostIsAskedToStartWritingNeverToWait) {
    const std::string strace = programOnPath("strace");
    if (strace.empty()) GTEST_SKIP() << "no strace on this machine";
    // A board of some 12 MiB: the disk is started on its first 8 MiB.
    ScratchDir dir;
    dir.write("long.tmj", longMap(250'000));
    const quotooltest::Run run = quotooltest::runProgram(
        {strace, "-f", "-qq", "-e", "trace=sync_file_range", "-o", "calls.txt", quotooltest::quotoolProgram(), "board",
         "import", "long.tmj", "-o", "out"},
        dir.path());
    if (run.status != 0 && run.err.find("ptrace") != std::string::npos)
        GTEST_SKIP() << "strace may not trace here: " << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GT(fs::file_size(dir.path("out")), std::uintmax_t{8} << 20);

    std::istringstream calls(dir.read("calls.txt"));
    std::string line;
    int started = 0;
    while (std::getline(calls, line)) {
        if (line.find("sync_file_range(") == std::string::npos) continue;
        ++started;
        EXPECT_NE(line.find(", SYNC_FILE_RANGE_WRITE) = 0"), std::string::npos)
            << "only the flag that starts writing, and the host took it: " << line;
    }
    EXPECT_GE(started, 1) << dir.read("calls.txt");
}

}  // namespace
