// What the redraw benchmarks share: the floor every full redraw pays anyway
// (clearing the 64,000-byte back buffer and copying it to video memory),
// and a main that runs the benchmarks and then prints each named screen's
// time as a multiple of that floor.
//
// Include it once per bench program, before the program's own BENCHMARKs:
// it registers "Floor" itself, so that the floor comes first in the table.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/no_window.h"
#include "display/screen.h"
#include "pc/pc.h"

namespace floorreport {


inline void Floor(benchmark::State& state) {
    const auto screen = std::make_unique<display::Screen>();
    display::BackBuffer& buffer = screen->pixels();
    static std::array<uint8_t, display::kScreenBytes> video;
    for (auto _ : state) {
        std::memset(buffer.data(), 0, buffer.size());
        benchmark::ClobberMemory();
        std::memcpy(video.data(), buffer.data(), video.size());
        benchmark::DoNotOptimize(video.data());
        benchmark::ClobberMemory();
    }
}

// The table as usual, and the real time per iteration of each benchmark.
class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                perIteration[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }
    std::map<std::string, double> perIteration;
};

struct Report {
    const char* redraw;                          // "One <redraw> against the floor ..."
    std::initializer_list<const char*> screens;  // benchmarks set against the floor
    std::function<void()> note = {};             // prints a line under the heading
    const char* goal = "under 10x";              // nullptr: no goal to print
};

// The whole main of a redraw bench program.
inline int runAgainstFloor(int argc, char** argv, const Report& report) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto floor = reporter.perIteration.find("Floor");
    if (floor == reporter.perIteration.end() || floor->second <= 0) return 0;
    std::printf("\nOne %s against the floor (clear and copy of 64,000 bytes, %.0f ns)", report.redraw,
                floor->second * 1e9);
    if (report.goal) std::printf("; goal: %s", report.goal);
    std::printf("\n");
    if (report.note) report.note();
    for (const char* name : report.screens) {
        const auto it = reporter.perIteration.find(name);
        if (it == reporter.perIteration.end()) continue;
        std::printf("  %-34s %8.0f ns %6.2fx\n", name, it->second * 1e9, it->second / floor->second);
    }
    return 0;
}

}  // namespace floorreport

BENCHMARK(floorreport::Floor)->Name("Floor");
