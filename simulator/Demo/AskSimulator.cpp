// Takes the steps that the example host asks for, by moving the scene in front of simulated instruments.

#include <algorithm>
#include <cstdio>

#include "Bench/Bench.h"
#include "Colorimeter/Colorimeter.h"
#include "Spectrophotometer/Charts.h"
#include "Spectrophotometer/Spectrophotometer.h"
#include "Spectrophotometer/Truth.h"
#include "ask.h"

namespace Simulator {
namespace {

using namespace Scenes;

constexpr std::size_t kStripPatches = 12;
constexpr double kHandUnevenness = 0.2;
constexpr double kNoiseCounts = 5;
constexpr double kColorimeterNoise = 0.0005;

// Writes as many floats as there are values and checks no bounds, so the target must have room for
// all of them.
template <typename Values>
void Store(const Values& values, float* target) {
    std::ranges::transform(values, target, [](double value) { return static_cast<float>(value); });
}

Sample SampleOfPatch(const Spectrum& reflectance) {
    Sample sample{};
    Store(TrueLab(reflectance), sample.colour);
    Store(TrueDensities(reflectance), sample.densities);
    Store(AtBands(reflectance), sample.spectrum);
    return sample;
}

Sample SampleOfLight(const Spectrum& light) {
    const auto [x, y, z] = TrueXyz(light);
    Sample sample{};
    // Chromaticity x and y, then the luminance Y. The light must not be black, or the sum would be
    // 0. The densities of a light stay 0.
    Store(std::array{x / (x + y + z), y / (x + y + z), y}, sample.colour);
    Store(AtBands(light), sample.spectrum);
    return sample;
}

/// Its white is near D65, at about 120 cd/m².
Spectrum Lcd(double red, double green, double blue) {
    return Sum(Sum(Bump(0, 2.5 * red, 620, 18), Bump(0, 2.45 * green, 540, 25)),
               Bump(0, 2.9 * blue, 452, 18));
}

// Holds the bench with both instruments and the true values of the current step. Each step changes
// what the instruments see and computes the truth from the same spectra, so the host can compare
// the two.
class Stage {
public:
    Stage() {
        mColorimeter.SetNoise(kColorimeterNoise);
        std::puts(
            "The instruments are SIMULATED: they answer the library's USB requests with noisy raw counts.\n"
            "The true values are calculated from the scene in front of them, without the library.\n");
    }

    // The result points into mSamples and is valid only until the next step, which clears them.
    // Steps that show nothing to compare, such as the white tile, return a null pointer and a
    // count of 0.
    Truth Take(Step step) {
        mSamples.clear();
        switch (step) {
        case STEP_WHITE_TILE:
            mSpectrophotometer.Present(WhiteTile());
            break;
        case STEP_SPOT:
            ShowSpot(Printed(0.9, 0.1, 0.7));
            break;
        case STEP_STRIP:
            ShowStrip(ChartPatches(kStripPatches));
            break;
        case STEP_COVER_COLORIMETER:
            mColorimeter.Cover();
            break;
        case STEP_DISPLAY_WHITE:
            ShowField(Lcd(1, 1, 1));
            break;
        case STEP_DISPLAY_RED:
            ShowField(Lcd(1, 0, 0));
            break;
        case STEP_DISPLAY_GREEN:
            ShowField(Lcd(0, 1, 0));
            break;
        case STEP_DISPLAY_BLUE:
            ShowField(Lcd(0, 0, 1));
            break;
        }
        // data() of an empty vector need not be null, hence the explicit test.
        return {mSamples.empty() ? nullptr : mSamples.data(), static_cast<std::int32_t>(mSamples.size())};
    }

private:
    void ShowSpot(const Spectrum& reflectance) {
        mSpectrophotometer.Present(Patch(reflectance));
        mSamples.push_back(SampleOfPatch(reflectance));
    }

    void ShowStrip(const std::vector<Spectrum>& patches) {
        // The uneven speed changes only what the instrument sees. The samples keep the order of
        // the patches, one for each.
        mSpectrophotometer.Present(AtUnevenSpeed(Strip(patches), kHandUnevenness));
        std::ranges::transform(patches, std::back_inserter(mSamples), SampleOfPatch);
    }

    // Both instruments get the same light, so either can measure the display against one sample.
    void ShowField(const Spectrum& light) {
        mSpectrophotometer.Present(Source(light));
        mColorimeter.ShowLcd(TrueXyz(light));
        mSamples.push_back(SampleOfLight(light));
    }

    // Members are initialised in the order of their declaration, so the bench must come before the
    // instruments that are added to it.
    Bench mBench;
    Spectrophotometer& mSpectrophotometer =
        mBench.Add<Spectrophotometer>(Spectrophotometer::Model{.noise = kNoiseCounts});
    Colorimeter& mColorimeter = mBench.Add<Colorimeter>();
    std::vector<Sample> mSamples;
};

// Set up before the host first calls the library, and so taken down after the library has closed.
Stage gStage;

}  // namespace
}  // namespace Simulator

Truth Ask(Step step, const char* request) {
    // The text is only shown to the user; the step alone decides what happens.
    std::printf("> %s\n", request);
    return Simulator::gStage.Take(step);
}
