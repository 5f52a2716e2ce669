#include "DeviceDriver/Generic/Calculation/PatchRecognition/ChartRecognition.h"
#include "DeviceDriver/Generic/Calculation/PatchRecognition/FlashRecognition.h"
#include "Scenes/Flashes.h"
#include "Scenes/Strip.h"
#include "Support/Ratios.h"

namespace {

using namespace Corvane::DeviceDriver::Generic::Calculation;
namespace Scenes = Simulator::Scenes;

/// A recognition that does not find the expected samples is not measured.
void Recognise(benchmark::State& state, Recognition&& recognition,
               const std::vector<Scenes::Spectrum>& readings, std::size_t expected) {
    std::vector<SpectrumData> scan;
    for (const Scenes::Spectrum& reading : readings) {
        scan.emplace_back(std::vector(reading.begin(), reading.end()), 0.005f);
    }
    for ([[maybe_unused]] const auto iteration : state) {
        std::vector<SpectrumData> samples;
        if (!recognition.Execute(scan, samples) || samples.size() != expected) {
            state.SkipWithError("wrong number of samples");
            break;
        }
    }
}

/// 20 readings for each patch or margin.
void Strip(benchmark::State& state) {
    const std::size_t patches = state.range(0) / 20 - 2;
    auto readings =
        ReadingsOf(Scenes::Strip{.patches = Scenes::ChartPatches(patches), .readingsPerPatch = 17});
    Scenes::AddNoise(readings, 0.0005f, 1);
    Recognise(state, ChartRecognition(), readings, patches);
}

/// A flash in the middle of each period, lasting half of it.
void RecogniseFlashes(benchmark::State& state, std::size_t period) {
    Scenes::Flashes scene{
        .ambient = Scenes::Flat(1.0f), .flashes = {}, .readings = static_cast<std::size_t>(state.range(0))};
    for (std::size_t start = period / 4; start < scene.readings; start += period) {
        scene.flashes.push_back({Scenes::Flat(static_cast<float>(period)), start, period / 2});
    }
    Recognise(state, FlashRecognition(), ReadingsOf(scene), scene.flashes.size());
}

void ManyFlashes(benchmark::State& state) {
    RecogniseFlashes(state, 20);
}

void OneLongFlash(benchmark::State& state) {
    RecogniseFlashes(state, state.range(0));
}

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
