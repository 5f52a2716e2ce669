/*
 * Supplies the ramp spectrum and the two baseline loops. Both loops go through `WeightedSums`,
 * with three sums and a cube root or with four sums and a logarithm.
 */
#include "Support/BareLoops.h"

#include <cmath>
#include <cstddef>

namespace Benchmarks {
namespace {

/// `kSums` weighted sums of a spectrum, each put through `finish`.
template <std::size_t kSums, typename Finish>
void WeightedSums(benchmark::State& state, Finish finish) {
    std::array spectrum = RampSpectrum();
    std::array<decltype(spectrum), kSums> weights;
    for (auto& row : weights) {
        // Weights of 1/36 make each sum the mean of the spectrum, 0.45 for the ramp, so the
        // logarithm gets a positive number.
        row.fill(1.0f / 36.0f);
    }
    for ([[maybe_unused]] const auto iteration : state) {
        // Without these three lines the compiler could work out the sums from the known constants
        // in advance.
        benchmark::DoNotOptimize(spectrum.data());
        benchmark::DoNotOptimize(weights.data());
        benchmark::ClobberMemory();
        std::array<float, kSums> sums{};
        for (std::size_t band = 0; band < spectrum.size(); ++band) {
            for (std::size_t i = 0; i < kSums; ++i) {
                sums[i] += spectrum[band] * weights[i][band];
            }
        }
        for (const float sum : sums) {
            benchmark::DoNotOptimize(finish(sum));
        }
    }
}

}  // namespace

std::array<float, 36> RampSpectrum() {
    std::array<float, 36> spectrum{};
    for (std::size_t band = 0; band < spectrum.size(); ++band) {
        // Runs from 0.1 in band 0 to 0.8 in band 35.
        spectrum[band] = 0.1f + 0.02f * static_cast<float>(band);
    }
    return spectrum;
}

void BareLabLoop(benchmark::State& state) {
    WeightedSums<3>(state, [](float sum) { return std::cbrt(sum); });
}

void BareDensityLoop(benchmark::State& state) {
    WeightedSums<4>(state, [](float sum) { return -std::log10(sum); });
}

}  // namespace Benchmarks
