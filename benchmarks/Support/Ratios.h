#pragma once

#include <string>

#include <benchmark/benchmark.h>

namespace Benchmarks {

/// Two benchmarks of one run, by the names they are registered under, and how their times may compare.
struct Ratio {
    std::string title;
    std::string measured;
    std::string baseline;
    double limit = 1.0;
};

/// A benchmark program's `main`. It runs every benchmark several times in random order, takes each one's best
/// time, and prints a Markdown table row for each ratio. A missed limit is marked but is no failure, because
/// a busy machine can cause it.
int ReportRatios(int argc, char** argv, std::initializer_list<Ratio> ratios);

/// Prints a row for a figure that is no ratio of times, such as a count of allocations.
void ReportFigure(const std::string& title, double value, double limit);

}  // namespace Benchmarks
