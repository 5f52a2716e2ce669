/*
 * Times the calculation of four densities from one spectrum against a bare loop of weighted sums
 * and logarithms, and allows it four times the loop's time.
 */
#include "Ostral/Internals/Densitometry/DensityCalculator.h"
#include "Support/BareLoops.h"
#include "Support/Ratios.h"

namespace {

using namespace Corvane::Ostral;
using Benchmarks::BareDensityLoop;

void FourDensities(benchmark::State& state) {
    CVSpectrum spectrum(Benchmarks::RampSpectrum());
    Internals::CVDensity densities;
    for ([[maybe_unused]] const auto iteration : state) {
        // The compiler must take the spectrum as changed here and the densities as read below, so
        // it can neither hoist nor drop the call.
        benchmark::DoNotOptimize(spectrum);
        Internals::DensityCalculator::GetDensityVectorWithSlope(spectrum, DensityStdANSIT, WhiteBaseAbsolute,
                                                                densities);
        benchmark::DoNotOptimize(densities);
    }
}

BENCHMARK(FourDensities);
BENCHMARK(BareDensityLoop);

}  // namespace

int main(int argc, char** argv) {
    return Benchmarks::ReportRatios(argc, argv,
                                    {{"Four calibrated densities / 144 multiply-adds and 4 logarithms",
                                      "FourDensities", "BareDensityLoop", 4}});
}
