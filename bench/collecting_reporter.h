// A console reporter that also keeps each benchmark's real and CPU seconds
// per iteration by name, for the ratios a bench prints after its table.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace benchreport {

struct Seconds {
    double real = 0;
    double cpu = 0;
};

// Keeps the table on the console and the seconds per iteration by name.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    CollectingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            const auto iterations = static_cast<double>(run.iterations);
            seconds[run.benchmark_name()] = {run.real_accumulated_time / iterations,
                                             run.cpu_accumulated_time / iterations};
        }
    }
    std::map<std::string, Seconds> seconds;
};

}  // namespace benchreport
