/*
 * Times two conversions of the colour library against baselines: a spectrum to Lab against a bare
 * loop, and a CIEDE2000 difference against Little CMS. `main` first counts the heap allocations of
 * a conversion and stops with 1 if the counter sees nothing, so the benchmarks run only after that
 * check. `ReportRatios` then finds its times by name, so its strings must match the functions
 * registered with `BENCHMARK`.
 */
#include <cstdio>
#include <random>

#include <lcms2.h>

#include "Ostral/OstralService.h"
#include "Support/BareLoops.h"
#include "Support/Heap.h"
#include "Support/Ratios.h"

namespace Benchmarks {
namespace {

using namespace Corvane::Ostral;

void SpectrumToLab(benchmark::State& state) {
    CVSpectrum spectrum(RampSpectrum());
    const CVMeasureConditions conditions;
    for ([[maybe_unused]] const auto iteration : state) {
        // Makes the compiler assume that the values may have changed, so that it cannot compute
        // the result once for the whole loop.
        benchmark::DoNotOptimize(spectrum.Values().data());
        benchmark::DoNotOptimize(OstralService::GetVector(spectrum, conditions));
    }
}

/// The difference of each colour from the one before, all over the colour space. `make` turns L*, a* and b*
/// into the form that `difference` takes.
template <typename Make, typename Difference>
void CompareColors(benchmark::State& state, Make make, Difference difference) {
    // The fixed seed gives both benchmarks the same 256 colours, so their ratio compares equal
    // work.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> lightness(0.0f, 100.0f);
    std::uniform_real_distribution<float> opponent(-100.0f, 100.0f);
    std::array<decltype(make({})), 256> colors;
    for (auto& color : colors) {
        // A braced list is evaluated from left to right, so the draws fall to L*, a* and b* in
        // that order.
        color = make({lightness(random), opponent(random), opponent(random)});
    }
    for ([[maybe_unused]] const auto iteration : state) {
        // One iteration is 255 differences on either side, and the count cancels out in the ratio.
        for (std::size_t i = 1; i < colors.size(); ++i) {
            benchmark::DoNotOptimize(difference(colors[i - 1], colors[i]));
        }
    }
}

void ServiceCiede2000(benchmark::State& state) {
    CVMeasureConditions conditions;
    conditions.SetDeltaEFormula(DeltaEFormula::CIE2000);
    CompareColors(
        state, [&](std::array<float, 3> lab) { return CVColorVector(lab, conditions); },
        [](const CVColorVector& a, const CVColorVector& b) { return OstralService::GetDeltaE(a, b); });
}

void LittleCmsCiede2000(benchmark::State& state) {
    CompareColors(
        state,
        [](std::array<float, 3> lab) {
            return cmsCIELab{lab[0], lab[1], lab[2]};
        },
        [](const cmsCIELab& a, const cmsCIELab& b) { return cmsCIE2000DeltaE(&a, &b, 1, 1, 1); });
}

BENCHMARK(SpectrumToLab);
BENCHMARK(BareLabLoop);
BENCHMARK(ServiceCiede2000);
BENCHMARK(LittleCmsCiede2000);

bool ReportAllocations() {
    const auto convert = [] { OstralService::GetVector(CVSpectrum(RampSpectrum()), {}); };
    // The first conversion builds the weights, which shows that the counting works.
    if (MeasureHeap(convert).allocations == 0) {
        std::fputs("Allocations are not being counted\n", stderr);
        return false;
    }
    // By now the weights exist, so this counts what a repeated conversion takes. More than 0 is
    // marked as missed, but the function still returns true.
    ReportFigure("Spectrum to Lab: heap allocations", static_cast<double>(MeasureHeap(convert).allocations),
                 0);
    return true;
}

}  // namespace
}  // namespace Benchmarks

int main(int argc, char** argv) {
    if (!Benchmarks::ReportAllocations()) {
        return 1;
    }
    return Benchmarks::ReportRatios(
        argc, argv,
        {{"Spectrum to Lab / 108 multiply-adds and three cube roots", "SpectrumToLab", "BareLabLoop", 3},
         {"CIEDE2000 of two Lab vectors / Little CMS", "ServiceCiede2000", "LittleCmsCiede2000", 1}});
}
