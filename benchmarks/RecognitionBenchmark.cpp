/*
 * Times the recognition of strips and flashes on simulated scans of 500 and of 5000 readings. The
 * ratios check how the time grows: ten times the readings may take up to 15 times as long, which
 * leaves room for linear work, while quadratic work would take about 100 times. The scans are
 * built before the timed loop.
 */
#include "DeviceDriver/Generic/Calculation/PatchRecognition/ChartRecognition.h"
#include "DeviceDriver/Generic/Calculation/PatchRecognition/FlashRecognition.h"
#include "Spectrophotometer/Charts.h"
#include "Support/Ratios.h"

namespace {

using namespace Corvane::DeviceDriver::Generic::Calculation;
namespace Scenes = Simulator::Scenes;

/// A recognition that does not find the expected samples gets no time.
void Recognise(benchmark::State& state, Recognition&& recognition, const Scenes::Readings& readings,
               std::size_t expected) {
    const std::vector<SpectrumData> scan(readings.begin(), readings.end());
    for ([[maybe_unused]] const auto iteration : state) {
        std::vector<SpectrumData> samples;
        if (!recognition.Execute(scan, samples) || samples.size() != expected) {
            state.SkipWithError("wrong number of samples");
            break;
        }
    }
}

/// 20 readings for each patch, and 40 for the paper at both ends together.
void Strip(benchmark::State& state) {
    // 500 readings give (500 - 40) / 20 = 23 patches and 5000 give 248, which is also the number
    // of samples expected.
    const std::size_t patches = (state.range(0) - 40) / 20;
    const Scenes::StripLayout layout{.paperReadings = 18, .patchReadings = 16, .edgeReadings = 4};
    Recognise(state, ChartRecognition(),
              ReadingsOf(Scenes::Strip(Scenes::ChartPatches(patches), layout), 0.0005f), patches);
}

/// In each period the light rises for two fifths, falls for two and rests for one.
void RecogniseFlashes(benchmark::State& state, std::size_t period) {
    const Scenes::Scene ambient = Scenes::Source(Scenes::Flat(1));
    const std::size_t flashes = state.range(0) / period;
    const std::size_t slope = period * 2 / 5;
    Scenes::Sweep sweep;
    for (std::size_t i = 0; i < flashes; ++i) {
        // For a period of 20 the slope is 8, and the three entries add up to 2 + (1 + 7) + (2 + 8)
        // = 20 readings.
        sweep.push_back({ambient, period / 10});
        sweep.push_back({Scenes::Source(Scenes::Flat(100)), 1, slope - 1});
        sweep.push_back({ambient, period / 10, slope});
    }
    Recognise(state, FlashRecognition(), ReadingsOf(sweep), flashes);
}

void ManyFlashes(benchmark::State& state) {
    RecogniseFlashes(state, 20);
}

void OneLongFlash(benchmark::State& state) {
    // The period is the whole scan, so there is one flash, and its length grows with the argument.
    // `ManyFlashes` keeps the length and raises the number instead.
    RecogniseFlashes(state, state.range(0));
}

// The argument becomes part of the name, as in "Strip/5000", by which `main` looks up the time.
BENCHMARK(Strip)->Arg(500)->Arg(5000);
BENCHMARK(ManyFlashes)->Arg(500)->Arg(5000);
BENCHMARK(OneLongFlash)->Arg(500)->Arg(5000);

}  // namespace

int main(int argc, char** argv) {
    return Benchmarks::ReportRatios(
        argc, argv,
        {{"Recognising a strip: 5000 readings / 500", "Strip/5000", "Strip/500", 15},
         {"Recognising many flashes: 5000 readings / 500", "ManyFlashes/5000", "ManyFlashes/500", 15},
         {"Recognising one long flash: 5000 readings / 500", "OneLongFlash/5000", "OneLongFlash/500", 15}});
}
