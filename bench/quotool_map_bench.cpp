// quotool board export and board import on long boards.
//
// Time: both commands run in this process through the registered commands
// (their whole path: the board read and checked, the tileset drawn and
// written, the map written; the map read, the board built and written
// through the safe replace), on boards of 1,000 and 1,000,000 rows in the
// page cache, next to "quotool board check" of the same board. Printed as
// time per row at 10^6 against 10^3 (linear: about 1) and as the ratio to
// board check at 10^6.
//
// The whole program: the real quotool at 10^6 rows, a fresh process each
// run, against board check the same way (cpu time in hundredths of a
// second, as /usr/bin/time reports it).
//
// Memory: the real quotool program under /usr/bin/time, which reports its
// peak resident memory, for boards of 1,000 to 1,000,000 rows; printed with
// the peak beyond that of 1,000 rows per board row.
//
//   build/bench/quotool_map_bench
#include <algorithm>
#include <cstdio>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "bench/board_files.h"
#include "bench/collecting_reporter.h"
#include "bench/timed_program.h"
#include "quotool/board_file_check.h"
#include "quotool/command.h"

namespace {

using benchboards::boardFile;
using benchboards::scratch;

const std::string kSheet = std::string(QUOBBLE_SOURCE_DIR) + "/content/default.pix";

const char* extension(int64_t json) { return json ? ".tmj" : ".tmx"; }

std::string mapFile(int rows, int64_t json) { return scratch().path(rows) + extension(json); }

bool runInProcess(const char* verb, std::vector<std::string> args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    return quotool::runCommand(*quotool::findCommand("board", verb), views) == quotool::kDone;
}

bool exportBoard(int rows, int64_t json) {
    return runInProcess("export", {boardFile(rows), "-o", mapFile(rows, json), "-s", kSheet});
}

void Export(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    boardFile(rows);
    for (auto _ : state)
        if (!exportBoard(rows, state.range(1))) state.SkipWithError("export failed");
}

void Import(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    if (!exportBoard(rows, state.range(1))) state.SkipWithError("export failed");
    const std::string out = scratch().path(rows) + ".back";
    for (auto _ : state)
        if (!runInProcess("import", {mapFile(rows, state.range(1)), "-o", out})) state.SkipWithError("import failed");
}

void Check(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    const std::string path = boardFile(rows);
    for (auto _ : state)
        if (quotool::checkBoardFile(path).rows != rows) state.SkipWithError("check failed");
}

// {rows, JSON}
BENCHMARK(Export)->Args({1000, 0})->Args({1000000, 0})->Args({1000, 1})->Args({1000000, 1})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Import)->Args({1000, 0})->Args({1000000, 0})->Args({1000, 1})->Args({1000000, 1})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Check)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

benchprogram::TimedRun runProgram(const std::vector<std::string>& args) {
    std::vector<std::string> command = {QUOTOOL_BINARY};
    command.insert(command.end(), args.begin(), args.end());
    return benchprogram::runTimed(command, scratch().path(0) + ".time");
}

// Peak resident memory of the real program, in KiB; -1 when it failed.
long peakKiB(const std::vector<std::string>& args) {
    const benchprogram::TimedRun run = runProgram(args);
    return run.status == 0 ? run.peakKiB : -1;
}

// The real program, each run a fresh process as a user runs it: memory the
// program gets is new to it (no board's rows or buffers left from the run
// before, as in the timings above), and its start and end count too.
// Median of `runs` runs; negative when a run failed.
benchprogram::TimedRun medianRun(const std::vector<std::string>& args, int runs) {
    std::vector<benchprogram::TimedRun> all;
    for (int i = 0; i < runs; ++i) {
        all.push_back(runProgram(args));
        if (all.back().status != 0) return {-1, 0, -1, -1, -1};
    }
    const auto middle = [&](auto field) {
        std::vector<double> values;
        for (const auto& run : all) values.push_back(run.*field);
        std::nth_element(values.begin(), values.begin() + runs / 2, values.end());
        return values[static_cast<std::size_t>(runs / 2)];
    };
    benchprogram::TimedRun median;
    median.status = 0;
    median.wallSeconds = middle(&benchprogram::TimedRun::wallSeconds);
    median.cpuSeconds = middle(&benchprogram::TimedRun::cpuSeconds);
    return median;
}

void printWholePrograms() {
    constexpr int kRuns = 7;
    constexpr int kRows = 1000000;
    const std::string board = boardFile(kRows);
    std::printf("\nThe quotool program at 10^6 rows, a fresh process each run, median of %d runs: real (cpu) ms, and against board check:\n", kRuns);
    const benchprogram::TimedRun check = medianRun({"board", "check", board}, kRuns);
    std::printf("  %-12s %7.1f (%5.0f)\n", "board check", check.wallSeconds * 1e3, check.cpuSeconds * 1e3);
    for (int64_t json = 0; json <= 1; ++json) {
        const std::string map = mapFile(kRows, json);
        const benchprogram::TimedRun exported = medianRun({"board", "export", board, "-o", map, "-s", kSheet}, kRuns);
        const benchprogram::TimedRun imported = medianRun({"board", "import", map, "-o", scratch().path(kRows) + ".back"}, kRuns);
        for (const auto& [verb, run] : {std::pair{"export", exported}, std::pair{"import", imported}})
            std::printf("  %s %s %7.1f (%5.0f): %.2fx (%.2fx)\n", verb, extension(json), run.wallSeconds * 1e3, run.cpuSeconds * 1e3,
                        run.wallSeconds / check.wallSeconds, run.cpuSeconds / check.cpuSeconds);
    }
}

void printMemory() {
    std::printf("\nPeak resident memory of the quotool program (KiB), and beyond that at 1,000 rows per board row:\n");
    std::printf("  %9s %10s %10s %10s %10s %10s\n", "rows", "check", "export tmx", "import tmx", "export tmj", "import tmj");
    long base[5] = {};
    for (const int rows : {1000, 100000, 1000000}) {
        const std::string board = boardFile(rows);
        long peak[5] = {peakKiB({"board", "check", board})};
        for (int64_t json = 0; json <= 1; ++json) {
            peak[1 + 2 * json] = peakKiB({"board", "export", board, "-o", mapFile(rows, json), "-s", kSheet});
            peak[2 + 2 * json] = peakKiB({"board", "import", mapFile(rows, json), "-o", scratch().path(rows) + ".back"});
        }
        std::printf("  %9d", rows);
        for (long kib : peak) std::printf(" %10ld", kib);
        std::printf("\n");
        if (rows == 1000) {
            std::copy(peak, peak + 5, base);
            continue;
        }
        std::printf("  %9s", "bytes/row");
        for (int i = 0; i < 5; ++i) std::printf(" %10.1f", 1024.0 * static_cast<double>(peak[i] - base[i]) / (rows - 1000));
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchreport::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto seconds = [&](const std::string& name) {
        const auto found = reporter.seconds.find(name + "/min_time:2.000");
        return found == reporter.seconds.end() ? benchreport::Seconds{-1, -1} : found->second;
    };
    // Real time includes the safe replace's wait for the disk (each output
    // synced before it is renamed), which board check, writing nothing, has
    // none of; CPU time is the work itself.
    const benchreport::Seconds check = seconds("Check/1000000");
    std::printf("\nper row at 10^6 rows against 10^3 (goal: within 1.2x), and at 10^6 against board check (goal: within 3x),"
                "\nreal time (cpu time):\n");
    for (const char* verb : {"Export", "Import"}) {
        for (const int json : {0, 1}) {
            const std::string form = json ? "/1" : "/0";
            const benchreport::Seconds large = seconds(std::string(verb) + "/1000000" + form);
            const benchreport::Seconds small = seconds(std::string(verb) + "/1000" + form);
            std::printf("  %s %s: %.3f (%.3f) us/row at 10^6, %.3f (%.3f) us/row at 10^3: %.2fx (%.2fx); against check: "
                        "%.2fx (%.2fx)\n",
                        verb, extension(json), large.real, large.cpu, small.real * 1e3, small.cpu * 1e3,
                        large.real / 1e6 / (small.real / 1e3), large.cpu / 1e6 / (small.cpu / 1e3), large.real / check.real,
                        large.cpu / check.cpu);
        }
    }
    const benchreport::Seconds smallCheck = seconds("Check/1000");
    std::printf("  board check: %.3f (%.3f) us/row at 10^6, %.3f (%.3f) us/row at 10^3\n", check.real, check.cpu,
                smallCheck.real * 1e3, smallCheck.cpu * 1e3);
    printWholePrograms();
    printMemory();
    return 0;
}
