// quotool on long boards.
//
// Check: "quotool board check" of a 1,000,000-row board file against the
// board editor's own read of the same file (both in this process, on a
// file in the page cache); printed as the ratio check / read.
//
// Render: the real quotool program drawing boards of 1,000 to 100,000 rows
// into PNG pictures, each run measured from outside by /usr/bin/time: its
// peak resident memory, its time, and the PNG's size.
// Bounded memory shows as a peak that does not grow with the board.
//
// Animate: the real quotool program writing the animated GIF of a sprite of
// the most frames (eight) at the largest scale, 8, measured the same way.
//
//   build/bench/quotool_bench
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/board_files.h"
#include "bench/collecting_reporter.h"
#include "bench/timed_program.h"
#include "boardedit/board_file.h"
#include "pc/dos_file.h"
#include "quotool/board_file_check.h"

namespace {

using benchboards::boardFile;
using benchboards::scratch;

constexpr int kCheckRows = 1000000;

void EditorRead(benchmark::State& state) {
    const std::string path = boardFile(kCheckRows);
    for (auto _ : state) {
        pc::TextReader in;
        std::unique_ptr<boardedit::Board> board;
        if (!in.open(path) || !boardedit::readBoard(in, board)) state.SkipWithError("read failed");
        // The editor frees the board when the next one replaces it: count it.
        board.reset();
    }
}

void QuotoolCheck(benchmark::State& state) {
    const std::string path = boardFile(kCheckRows);
    for (auto _ : state) {
        const quotool::BoardFileCheck check = quotool::checkBoardFile(path);
        if (check.error || check.rows != kCheckRows) state.SkipWithError("check failed");
    }
}

BENCHMARK(EditorRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(QuotoolCheck)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The real program, measured from outside.
benchprogram::TimedRun runProgram(const std::vector<std::string>& args) {
    return benchprogram::runTimed(args, scratch().path(0) + ".time");
}

long long fileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

void printRenderFigures() {
    const std::string sheet = std::string(QUOBBLE_SOURCE_DIR) + "/content/default.pix";
    std::printf("\nquotool board render (the real program, scale 1):\n");
    std::printf("  %9s %12s %14s %12s %10s\n", "rows", "peak KiB", "picture rows", "PNG bytes", "seconds");
    for (const int rows : {1000, 10000, 100000}) {
        const std::string board = boardFile(rows);
        const std::string png = scratch().path(rows) + ".png";
        const benchprogram::TimedRun run = runProgram({QUOTOOL_BINARY, "board", "render", board, "-s", sheet, "-o", png});
        if (run.status != 0) {
            std::printf("  %9d render failed (status %d)\n", rows, run.status);
            continue;
        }
        std::printf("  %9d %12ld %14d %12lld %10.2f\n", rows, run.peakKiB, rows * 32, fileSize(png), run.seconds);
    }
    const benchprogram::TimedRun version = runProgram({QUOTOOL_BINARY, "--version"});
    std::printf("  (quotool --version alone: peak %ld KiB)\n", version.peakKiB);
}

void printAnimateFigures() {
    const std::string sheet = std::string(QUOBBLE_SOURCE_DIR) + "/content/default.pix";
    const std::string gif = scratch().path(0) + ".gif";
    const benchprogram::TimedRun run =
        runProgram({QUOTOOL_BINARY, "sheet", "animate", sheet, "--sprite", "Player 1 (kill)", "--scale", "8", "-o", gif});
    if (run.status != 0) {
        std::printf("\nquotool sheet animate failed (status %d)\n", run.status);
        return;
    }
    std::printf("\nquotool sheet animate \"Player 1 (kill)\" (8 frames of 192 x 112) at scale 8: peak %ld KiB, "
                "%.2f s, %lld GIF bytes\n",
                run.peakKiB, run.seconds, fileSize(gif));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("board file", std::to_string(kCheckRows) + " rows, " +
                                                  std::to_string(fileSize(boardFile(kCheckRows))) + " bytes");
    benchreport::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto read = reporter.seconds.find("EditorRead/min_time:2.000");
    const auto check = reporter.seconds.find("QuotoolCheck/min_time:2.000");
    if (read != reporter.seconds.end() && check != reporter.seconds.end()) {
        std::printf("\nboard check of %d rows against the editor's read: real %.2fx, cpu %.2fx (goal: at most 1.30x)\n",
                    kCheckRows, check->second.real / read->second.real, check->second.cpu / read->second.cpu);
    }
    printRenderFigures();
    printAnimateFigures();
    return 0;
}
