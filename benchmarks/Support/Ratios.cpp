/*
 * Runs the registered benchmarks and prints how their times compare. `BestTimes` stands in for the
 * usual reporter and keeps the lowest CPU time per iteration under each name, from which
 * `ReportRatios` forms its quotients.
 */
#include "Support/Ratios.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace Benchmarks {
namespace {

class BestTimes final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& /*context*/) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Repetitions also yield aggregates such as the mean, which are not runs of their own.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
                // `try_emplace` leaves an existing entry alone, so `best` refers to the lowest
                // time so far, or to this one if the name is new.
                double& best = mSeconds.try_emplace(run.benchmark_name(), seconds).first->second;
                best = std::min(best, seconds);
            }
        }
    }

    bool Has(const std::string& name) const { return mSeconds.contains(name); }
    double Of(const std::string& name) const { return mSeconds.at(name); }

private:
    std::map<std::string, double> mSeconds;
};

/// The caller's own flags come later, and so override the defaults.
void Initialize(int argc, char** argv) {
    static std::string defaults[] = {"--benchmark_repetitions=15", "--benchmark_min_time=0.03",
                                     "--benchmark_enable_random_interleaving=true"};
    std::vector<char*> arguments(argv, argv + argc);
    for (std::string& flag : defaults) {
        // Goes in right after the program's name, ahead of the caller's flags.
        arguments.insert(arguments.begin() + 1, flag.data());
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
}

}  // namespace

int ReportRatios(int argc, char** argv, std::initializer_list<Ratio> ratios) {
    Initialize(argc, argv);
    BestTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();

    int status = 0;
    for (const Ratio& ratio : ratios) {
        if (times.Has(ratio.measured) && times.Has(ratio.baseline)) {
            ReportFigure(ratio.title, times.Of(ratio.measured) / times.Of(ratio.baseline), ratio.limit);
        } else {
            // A filter on the command line that leaves out either benchmark leads here, and the
            // program returns 1.
            std::fprintf(stderr, "Not measured: %s\n", ratio.title.c_str());
            status = 1;
        }
    }
    return status;
}

void ReportFigure(const std::string& title, double value, double limit) {
    // A value equal to the limit passes, so 0 allocations meet a limit of 0.
    std::printf("| %-72s | %8.2f | %5g |%s\n", title.c_str(), value, limit, value <= limit ? "" : " MISSED");
}

}  // namespace Benchmarks
