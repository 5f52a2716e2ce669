#pragma once

#include <array>

#include <benchmark/benchmark.h>

// The arithmetic that a result cannot do without, as baselines for the library's own cost.

namespace Benchmarks {

/// The reflectance spectrum that both sides of a ratio work on.
std::array<float, 36> RampSpectrum();

/// 108 multiply-adds and three cube roots.
void BareLabLoop(benchmark::State& state);

/// 144 multiply-adds and four logarithms.
void BareDensityLoop(benchmark::State& state);

}  // namespace Benchmarks
