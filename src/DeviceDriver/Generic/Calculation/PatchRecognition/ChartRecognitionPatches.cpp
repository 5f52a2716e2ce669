/*
 * Drops runs that are too short to be patches, masks noisy steps, and averages the quietest
 * readings of what is left. A run comes from mPatch alone, while mValid only decides which of its
 * steps count as stable. EliminateInstablePatches must therefore run before ExtractPatches, which
 * picks a threshold from the stable steps and then averages the readings around the steps that
 * meet it. When progress is wanted, the patch colours and positions are reported with two figures
 * on their spacing.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "DeviceDriver/Generic/Calculation/PatchRecognition/ChartColors.h"
#include "DeviceDriver/Generic/Calculation/PatchRecognition/ChartRecognition.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Calculation {
namespace {

/// The length that stands in for the missing neighbour of the first and of the last run.
constexpr std::size_t kPaperLength = 1000;

/// Patches that are this many steps apart, or more, were scanned slowly enough to score 0.
constexpr std::int32_t kRelaxedSpacing = 33;
constexpr std::int32_t kHighestScore = 99;

struct Run {
    std::size_t start = 0;
    std::size_t length = 0;
};

// Invalid steps do not split a run. The flags 0 1 1 0 1 give a run of 2 at index 1 and a run of 1
// at index 4.
std::vector<Run> FindRuns(const std::vector<RecognitionElement>& elements) {
    std::vector<Run> runs;
    for (std::size_t step = 0; step < elements.size(); ++step) {
        if (!elements[step].mPatch) {
            continue;
        }
        if (step == 0 || !elements[step - 1].mPatch) {
            runs.push_back({.start = step});
        }
        ++runs.back().length;
    }
    return runs;
}

std::vector<float> StableDifferences(Run run, const std::vector<float>& differences,
                                     const std::vector<RecognitionElement>& elements) {
    // This is a copy, because the threshold search reorders it while `differences` must stay in
    // step with the scans.
    std::vector<float> stable;
    for (std::size_t step = run.start; step < run.start + run.length; ++step) {
        if (elements[step].mValid) {
            stable.push_back(differences[step]);
        }
    }
    return stable;
}

std::int32_t MeanSpacing(const std::vector<std::int32_t>& positions) {
    // The spacings add up to last minus first, so the inner positions do not matter: 10, 30 and 51
    // give 41 / 2 = 20 in whole steps. Callers have to make sure that there are at least two
    // positions.
    return (positions.back() - positions.front()) / static_cast<std::int32_t>(positions.size() - 1);
}

std::int32_t SpacingScore(const std::vector<std::int32_t>& positions) {
    // A mean spacing of 20 scores 3 * 13 = 39.
    return positions.size() < 2
               ? 0
               : std::clamp(3 * (kRelaxedSpacing - MeanSpacing(positions)), 0, kHighestScore);
}

/// Five times the standard deviation of the spacings.
std::int32_t SpacingDeviation(const std::vector<std::int32_t>& positions) {
    if (positions.size() < 3) {
        return 0;
    }
    const std::int32_t mean = MeanSpacing(positions);
    double squares = 0.0;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        const double deviation = positions[i] - positions[i - 1] - mean;
        squares += deviation * deviation;
    }
    // There is one spacing fewer than positions, and the sample deviation divides by one less
    // again. For 10, 30 and 51 the deviations from 20 are 0 and 1, so the score is 5.
    const double score = 5.0 * std::sqrt(squares / static_cast<double>(positions.size() - 2));
    return static_cast<std::int32_t>(std::min<double>(score, kHighestScore));
}

void ReportPatches(const std::vector<SpectrumData>& patches, const std::vector<std::int32_t>& positions) {
    LabLists colors;
    for (const SpectrumData& patch : patches) {
        colors.Add(GetChartColor(patch));
    }
    const std::int32_t score = SpacingScore(positions);
    const std::int32_t deviation = SpacingDeviation(positions);
    NotifyNewLongValue(RC_Key::RC_PatchPosition, positions.data(), static_cast<unsigned>(positions.size()));
    colors.Notify(RC_Key::RC_PatchLabL, RC_Key::RC_PatchLabA, RC_Key::RC_PatchLabB);
    NotifyNewLongValue(RC_Key::RC_PatchSpacingScore, &score, 1);
    NotifyNewLongValue(RC_Key::RC_PatchSpacingDeviation, &deviation, 1);
}

}  // namespace

void ChartRecognition::EliminateWrongPatches(std::vector<RecognitionElement>& elements) try {
    // The runs are listed before any is dropped, so each one is judged by the original lengths of
    // its neighbours.
    const std::vector<Run> runs = FindRuns(elements);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::size_t before = i > 0 ? runs[i - 1].length : kPaperLength;
        const std::size_t after = i + 1 < runs.size() ? runs[i + 1].length : kPaperLength;
        // Between runs of 12 and 9 steps the bound is 9 / 4 = 2, so a run of 2 is dropped and one
        // of 3 stays. A neighbour shorter than 4 steps makes the bound 0, and nothing is dropped.
        if (runs[i].length <= std::min(std::min(before, after) / mNeighbourRatio, mMaxShortRun)) {
            for (RecognitionElement& element : std::span(elements).subspan(runs[i].start, runs[i].length)) {
                element.mPatch = false;
            }
        }
    }
}
OPERATION_BOUNDARY("ChartRecognition")

void ChartRecognition::EliminateInstablePatches(const std::vector<float>& differences,
                                                const std::vector<float>& lightness,
                                                std::vector<RecognitionElement>& elements) {
    for (std::size_t step = 0; step < elements.size(); ++step) {
        // The negated comparison also rejects a NaN difference. mPatch stays set, so that the run
        // remains in one piece.
        if (elements[step].mPatch && !(differences[step] <= GetLightnessFloor(lightness[step]))) {
            elements[step].mValid = false;
        }
    }
}

void ChartRecognition::ExtractPatches(const std::vector<float>& differences,
                                      const std::vector<RecognitionElement>& elements,
                                      const std::vector<SpectrumData>& scans,
                                      std::vector<SpectrumData>& patches) try {
    patches.clear();
    std::vector<std::int32_t> positions;
    for (const Run run : FindRuns(elements)) {
        std::vector<float> stable = StableDifferences(run, differences, elements);
        // A single step makes a patch only when it is very quiet.
        if (stable.empty() || (stable.size() == 1 && stable.front() > mLevelOffset)) {
            continue;
        }
        // The threshold search reorders `stable` but keeps its size, which the position below
        // relies on.
        patches.push_back(
            ExtractCurrentValley(differences, GetValleyThreshold(stable), run.start, run.length, scans));
        positions.push_back(static_cast<std::int32_t>(run.start + stable.size() / 2));
    }
    if (IsProgressWanted()) {
        ReportPatches(patches, positions);
    }
}
OPERATION_BOUNDARY("ChartRecognition")

float ChartRecognition::GetValleyThreshold(std::vector<float>& stable) {
    // This selects the lower median, index 1 of 4 or index 2 of 5: the values 0.4, 0.1, 0.3, 0.2
    // give 0.2. The list must not be empty.
    const auto index = static_cast<std::size_t>(static_cast<float>(stable.size()) * mQuantile - 0.5f);
    std::ranges::nth_element(stable, stable.begin() + index);
    return stable[index];
}

SpectrumData ChartRecognition::ExtractCurrentValley(const std::vector<float>& differences, float threshold,
                                                    std::size_t start, std::size_t count,
                                                    const std::vector<SpectrumData>& scans) try {
    std::vector<const SpectrumData*> valley;
    for (std::size_t step = start; step < start + count; ++step) {
        if (differences[step] <= threshold) {
            valley.insert(valley.end(), {&scans[step], &scans[step + 1]});
        }
    }
    return CreateMeanValue(valley);
}
OPERATION_BOUNDARY("ChartRecognition")

SpectrumData ChartRecognition::CreateMeanValue(std::span<const SpectrumData* const> readings) try {
    if (readings.empty()) {
        throw CalculationException("Division by zero", Here("ChartRecognition"));
    }
    const SpectrumData& first = *readings.front();
    std::vector<float> mean(first.LoadData().size());
    for (const SpectrumData* reading : readings) {
        const std::vector<float>& values = reading->LoadData();
        // The transform reads as many values as the mean has, so a shorter reading would be read
        // past its end. Extra values of a longer one are ignored.
        if (values.size() < mean.size()) {
            throw CalculationException("Different vector size", Here("ChartRecognition"));
        }
        std::transform(mean.begin(), mean.end(), values.begin(), mean.begin(), std::plus());
    }
    for (float& value : mean) {
        value /= static_cast<float>(readings.size());
    }
    return SpectrumData(std::move(mean), first.GetIntegrationTime(), first.GetGain());
}
OPERATION_BOUNDARY("ChartRecognition")

}  // namespace Corvane::DeviceDriver::Generic::Calculation
