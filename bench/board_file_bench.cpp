// Board files of 1,000 and 1,000,000 rows read and written, from and to
// disk (the load and save paths) and in memory (the format alone). Prints,
// after the usual table, how the large board compares with the small one
// per row (1.0 = linear) and what a row costs in memory.
//
//   build/bench/board_file_bench
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/board_files.h"
#include "bench/collecting_reporter.h"
#include "boardedit/board_file.h"
#include "boardedit/board_model.h"

namespace {

using boardedit::Board;
using benchboards::boardFile;
using benchboards::fileText;
using benchboards::makeBoard;
using benchboards::scratch;
using benchreport::CollectingReporter;

// The two sizes differ by a factor of 1,000, which main uses as the linear ratio; each benchmark
// runs at both.
constexpr int kSmall = 1000;
constexpr int kLarge = 1000000;

// Counts rows and bytes over all iterations, taking a file as 49 bytes a row less 2: 1,000 rows
// count as 48,998 bytes.
void setRows(benchmark::State& state, int rows) {
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(state.iterations() * (49LL * rows - 2));
}

// boardFile writes the file once, outside the timed loop, so each iteration times only the open
// and the read; the same board pointer is reused across iterations.
void ReadFromDisk(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string path = boardFile(rows);
    std::unique_ptr<Board> board;
    for (auto _ : state) {
        pc::TextReader in;
        if (!in.open(path) || !boardedit::readBoard(in, board)) state.SkipWithError("read failed");
    }
    setRows(state, rows);
}

// The text comes from the cache, built before timing, so only parsing is measured.
void ReadFromMemory(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string text = fileText(rows);
    std::unique_ptr<Board> board;
    for (auto _ : state) {
        pc::TextReader in(text);
        if (!boardedit::readBoard(in, board)) state.SkipWithError("read failed");
    }
    setRows(state, rows);
}

// The ".saved" suffix keeps this output apart from the file ReadFromDisk reads; each iteration
// opens, writes and commits a fresh SafeReplace.
void WriteToDisk(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const auto board = makeBoard(rows);
    const std::string path = scratch().path(rows) + ".saved";
    for (auto _ : state) {
        pc::SafeReplace file;
        pc::TextWriter out(file);
        if (!file.open(path) || !boardedit::writeBoard(board.get(), out) || !file.commit())
            state.SkipWithError("write failed");
    }
    setRows(state, rows);
}

void WriteToMemory(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const auto board = makeBoard(rows);
    for (auto _ : state) {
        pc::StringSink sink;
        pc::TextWriter out(sink);
        // Keeping the result and the sink's bytes stops the compiler from dropping the write as
        // unused.
        benchmark::DoNotOptimize(boardedit::writeBoard(board.get(), out));
        benchmark::DoNotOptimize(sink.bytes().data());
    }
    setRows(state, rows);
}

// Registered names become "ReadFromDisk/1000" and "ReadFromDisk/1000000", the keys main looks up.
BENCHMARK(ReadFromDisk)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFromMemory)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteToDisk)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteToMemory)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

// Heap bytes a board read from a file of n rows holds, per row.
double heapBytesPerRow(int rows) {
    // The text is built before the first reading so its own bytes are not counted; uordblks is
    // glibc's count of heap bytes in use.
    const std::string text = fileText(rows);
    const size_t before = mallinfo2().uordblks;
    std::unique_ptr<Board> board;
    pc::TextReader in(text);
    // A failed read reports 0 bytes a row.
    if (!boardedit::readBoard(in, board)) return 0;
    // Read while the board is still alive, so its rows are counted.
    const size_t after = mallinfo2().uordblks;
    return static_cast<double>(after - before) / rows;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%d rows against %d rows: time ratio (linear = %d), and per row (linear = 1.00)\n",
                kLarge, kSmall, kLarge / kSmall);
    std::printf("  %-15s %23s %23s %12s\n", "", "real: ratio, per row", "cpu: ratio, per row", "ns per row");
    for (const char* name : {"ReadFromDisk", "ReadFromMemory", "WriteToDisk", "WriteToMemory"}) {
        const auto small = reporter.seconds.find(std::string(name) + "/" + std::to_string(kSmall));
        const auto large = reporter.seconds.find(std::string(name) + "/" + std::to_string(kLarge));
        // A benchmark that erred, or was filtered out, has no entry and is skipped.
        if (small == reporter.seconds.end() || large == reporter.seconds.end()) continue;
        // For example, a large run 1,200 times slower than the small one prints 1200 and 1.20 per
        // row.
        const double real = large->second.real / small->second.real;
        const double cpu = large->second.cpu / small->second.cpu;
        const double linear = static_cast<double>(kLarge) / kSmall;
        std::printf("  %-15s %14.0f %8.2f %14.0f %8.2f %12.0f\n", name, real, real / linear, cpu, cpu / linear,
                    large->second.real / kLarge * 1e9);
    }
    std::printf("\nMemory: sizeof(Row) %zu bytes; heap per row of a %d-row board %.1f bytes\n",
                sizeof(boardedit::Row), kLarge, heapBytesPerRow(kLarge));
    return 0;
}
