#include <algorithm>
#include <functional>
#include <optional>

#include "Ostral/Internals/Densitometry/DensityCalculator.h"
#include "Ostral/OstralException.h"

namespace Corvane::Ostral::Internals {
namespace {

constexpr float kNeutralGreyness = 0.7f;
// Beyond either of these a field holds more than one ink.
constexpr float kSingleInkGreyness = 0.25f;
constexpr float kSingleInkHueError = 0.7f;

/// A reference density, or the light that it absorbs, counts only above this.
constexpr float kFaintestSolid = 0.01f;

/// The dot gain to expect is this times v (1 - v / 100), which is 18 points at a tone value v of 50 %.
constexpr double kExpectedGain = 0.72;

using Nominals = std::span<const float, DensityCalculator::kNrOfTintSteps + 1>;

struct TintStep {
    std::size_t number = 0;
    /// In per cent; 0 for a step that is not in use.
    float nominal = 0.0f;

    float Expected() const {
        return static_cast<float>(nominal * (1.0 + kExpectedGain * (1.0 - nominal / 100.0)));
    }
};

using TintSteps = std::array<TintStep, DensityCalculator::kNrOfTintSteps>;

/// The darkest first.
TintSteps SortedSteps(Nominals nominals) {
    TintSteps steps;
    for (std::size_t number = 1; number < nominals.size(); ++number) {
        steps[number - 1] = {number, nominals[number] < 100.0f ? nominals[number] : 0.0f};
    }
    std::ranges::stable_sort(steps, std::greater(), &TintStep::nominal);
    return steps;
}

/// Each step takes the areas up to half-way to its neighbours, the outer ones being the paper and the solid.
std::optional<std::size_t> MatchStep(const TintSteps& steps, float area) {
    float upper = (steps.front().Expected() + 100.0f) / 2.0f;
    if (area > upper) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const float expected = steps[i].Expected();
        const float lower = (expected + (i + 1 < steps.size() ? steps[i + 1].Expected() : 0.0f)) / 2.0f;
        if (lower < area && area <= upper && expected != 0.0f) {
            return steps[i].number;
        }
        upper = lower;
    }
    return std::nullopt;
}

/// The channel in which to judge a field; nothing for an overprint.
std::optional<CVDensFilterTYPE> ChannelOfField(std::span<const CVDensity, kNrOfChannels> solids,
                                               const CVDensity& field, float greyness, float hueError) {
    constexpr std::array kInks = {DensFilterCyan, DensFilterMagenta, DensFilterYellow};
    if (greyness > kNeutralGreyness) {
        return DensFilterBlack;
    }
    const bool hasColorSolids =
        std::ranges::any_of(kInks, [&](CVDensFilterTYPE ink) { return solids[ink][ink] > kFaintestSolid; });
    if ((hueError > kSingleInkHueError || greyness > kSingleInkGreyness) && hasColorSolids) {
        return std::nullopt;
    }
    return std::ranges::max(kInks, {}, [&](CVDensFilterTYPE ink) { return field[ink]; });
}

/// After Murray and Davies, in per cent.
float DotArea(float solid, float tint) {
    const auto ofSolid = static_cast<float>(Absorptance(solid));
    return ofSolid <= kFaintestSolid ? 100.0f : static_cast<float>(100.0 * Absorptance(tint) / ofSolid);
}

}  // namespace

bool DensityCalculator::RecognizeColorField(
    std::span<const CVDensity, kNrOfChannels> solids, const CVSpectrum& sample, CVDensityStdTYPE standard,
    Nominals nominals, FieldTYPE /*fieldType*/, CVDensFilterTYPE /*channel*/, CVDensity& densities,
    std::span<AutoTableTYPE, kNrOfTintSteps * kNrOfChannels> table) try {
    CVDensity field = densities;
    float greyness = 0.0f;
    float hueError = 0.0f;
    if (!GetDensityVector(sample, standard, WhiteBasePaper, field) ||
        !GetGreyness(sample, standard, WhiteBasePaper, greyness, false) ||
        !GetHueError(sample, standard, WhiteBasePaper, hueError, false)) {
        return false;
    }
    const TintSteps steps = SortedSteps(nominals);
    const auto ink = ChannelOfField(solids, field, greyness, hueError);
    if (ink && steps.front().nominal != 0.0f && solids[*ink][*ink] != 0.0f) {
        if (field[*ink] == kFailedDensity) {
            return false;
        }
        const float area = DotArea(solids[*ink][*ink], field[*ink]);
        if (const auto step = MatchStep(steps, area)) {
            table[kNrOfChannels * (*step - 1) + *ink] = {area - nominals[*step], 1};
        }
    }
    densities = field;
    return true;
}
OPERATION_BOUNDARY("DensityCalculator")

}  // namespace Corvane::Ostral::Internals
