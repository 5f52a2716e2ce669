/*
 * Finds where one patch of a scanned strip ends and the next begins. Execute turns n readings into
 * n - 1 steps and hands the same per-step lists through a fixed chain of stages, which build on
 * what earlier ones wrote. The colour differences yield the useful range, the range yields a local
 * edge level, and the level splits the steps into edges and runs inside patches. The mValid flags
 * first mark just the ends of the range and later the whole of it. A stage that cannot go on
 * throws, and Execute turns this into false.
 */
#include "DeviceDriver/Generic/Calculation/PatchRecognition/ChartRecognition.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "DeviceDriver/Generic/Calculation/PatchRecognition/ChartColors.h"
#include "Ostral/OstralService.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Calculation {
namespace {

/// How many elements come before the first valid one.
template <typename Iterator>
std::size_t CountUntilValid(Iterator begin, Iterator end) {
    const Iterator valid = std::find_if(begin, end, std::mem_fn(&RecognitionElement::mValid));
    if (valid == end) {
        throw CalculationException("No useful data", Here("ChartRecognition"));
    }
    return valid - begin;
}

template <typename Iterator>
void ClearLeadingRun(Iterator element, Iterator end) {
    for (; element != end && element->mPatch; ++element) {
        element->mPatch = false;
    }
}

/// Entry i is the sum of the first i values, which makes the sum of any window one subtraction.
std::vector<double> RunningSums(const std::vector<float>& values) {
    std::vector<double> sums(values.size() + 1);
    // The initial 0.0 makes the scan add in double, so the difference of two large sums stays
    // accurate. Values 1, 2, 3 give 0, 1, 3, 6, and the last two values sum to 6 - 1 = 5.
    std::inclusive_scan(values.begin(), values.end(), sums.begin() + 1, std::plus(), 0.0);
    return sums;
}

}  // namespace

bool ChartRecognition::Execute(const std::vector<SpectrumData>& scans,
                               std::vector<SpectrumData>& patches) try {
    // Without this an empty scan would make the unsigned step count wrap around.
    if (scans.size() < 2) {
        return false;
    }
    const std::size_t steps = scans.size() - 1;
    std::vector<float> differences(steps);
    std::vector<float> lightness(steps);
    std::vector<float> levels(steps);
    std::vector<RecognitionElement> elements(steps);
    try {
        CreateDifferences(scans, differences, lightness);
        EliminateUselessDataAtTheBorder(differences, elements);
        CreateEdgeLevels(differences, lightness, elements, levels);
        DetectEdges(differences, levels, elements);
        EliminateWrongPatches(elements);
        EliminateInstablePatches(differences, lightness, elements);
        ExtractPatches(differences, elements, scans, patches);
        return true;
    } catch (...) {
        RethrowIfThreadIsEnding();
        return false;
    }
}
OPERATION_BOUNDARY("ChartRecognition")

void ChartRecognition::CreateDifferences(const std::vector<SpectrumData>& scans,
                                         std::vector<float>& differences, std::vector<float>& lightness) try {
    const bool report = IsProgressWanted();
    LabLists colors;
    Ostral::CVColorVector color = GetChartColor(scans.front());
    for (std::size_t step = 0; step < differences.size(); ++step) {
        const Ostral::CVColorVector next = GetChartColor(scans[step + 1]);
        differences[step] = Ostral::OstralService::GetDeltaE(color, next, 1.0f, 1.0f, 1.0f);
        lightness[step] = color[0];
        if (report) {
            colors.Add(color);
        }
        // Carrying the colour over means that each reading is converted just once.
        color = next;
    }
    if (report) {
        colors.Notify(RC_Key::RC_ScanLabL, RC_Key::RC_ScanLabA, RC_Key::RC_ScanLabB);
        NotifyNewFloatValue(RC_Key::RC_ScanDeltaE, differences.data(),
                            static_cast<unsigned>(differences.size()));
    }
}
OPERATION_BOUNDARY("ChartRecognition")

void ChartRecognition::EliminateUselessDataAtTheBorder(const std::vector<float>& differences,
                                                       std::vector<RecognitionElement>& elements) try {
    const auto isStrong = [](float difference) { return difference > mEdgeThreshold; };
    const auto first = std::find_if(differences.begin(), differences.end(), isStrong);
    if (first == differences.end()) {
        throw CalculationException("No patches found", Here("ChartRecognition"));
    }
    const auto last = std::find_if(differences.rbegin(), differences.rend(), isStrong);
    elements[first - differences.begin()].mValid = true;
    // The reverse iterator has to be turned into an index: among 6 differences with the last
    // strong one at index 4, rend - last is 5. With a single strong edge both lines mark the same
    // element, and CreateEdgeLevels then throws.
    elements[differences.rend() - last - 1].mValid = true;
}
OPERATION_BOUNDARY("ChartRecognition")

void ChartRecognition::CreateEdgeLevels(const std::vector<float>& differences,
                                        const std::vector<float>& lightness,
                                        const std::vector<RecognitionElement>& elements,
                                        std::vector<float>& levels) try {
    const std::size_t start = GetStartPosition(elements);
    const std::size_t end = GetEndPosition(elements);
    if (end <= start) {
        throw CalculationException("No useful data", Here("ChartRecognition"));
    }
    const auto width =
        static_cast<std::size_t>(std::max(static_cast<float>(end - start + 1) * mWindowRatio, 1.0f));
    const std::size_t half = width / 2;
    const std::vector<double> sums = RunningSums(differences);
    for (std::size_t step = 0; step < levels.size(); ++step) {
        // Near and beyond the ends the window stays inside the useful range.
        const std::size_t first = std::clamp(step, start + half, end - half) - half;
        levels[step] =
            static_cast<float>(sums[first + width] - sums[first]) / static_cast<float>(width) * mLevelFactor;
    }
    for (std::size_t step = start; step < end; ++step) {
        // In a long even stretch the local mean drops towards zero, and without the floor plain
        // noise would count as an edge.
        levels[step] = std::max(levels[step], GetEdgeLevelFloor(lightness[step]));
    }
    if (IsProgressWanted()) {
        NotifyNewFloatValue(RC_Key::RC_EdgeLevel, levels.data(), static_cast<unsigned>(levels.size()));
    }
}
OPERATION_BOUNDARY("ChartRecognition")

void ChartRecognition::DetectEdges(const std::vector<float>& differences, const std::vector<float>& levels,
                                   std::vector<RecognitionElement>& elements) try {
    const std::size_t start = GetStartPosition(elements);
    const std::size_t end = GetEndPosition(elements);
    for (std::size_t step = start; step <= end; ++step) {
        elements[step] = {.mPatch = !(differences[step] > levels[step]), .mValid = true};
    }
    // A run that reaches an end of the range has no edge on that side and so is no patch. This
    // happens when the strong edge at the end stays below a high local level: a difference of 2.5
    // no longer makes an edge where the mean is 5 and the level 3.
    ClearLeadingRun(elements.begin() + start, elements.end());
    ClearLeadingRun(std::make_reverse_iterator(elements.begin() + end + 1), elements.rend());
}
OPERATION_BOUNDARY("ChartRecognition")

std::size_t ChartRecognition::GetStartPosition(const std::vector<RecognitionElement>& elements) {
    return CountUntilValid(elements.begin(), elements.end());
}

std::size_t ChartRecognition::GetEndPosition(const std::vector<RecognitionElement>& elements) {
    return elements.size() - 1 - CountUntilValid(elements.rbegin(), elements.rend());
}

float ChartRecognition::GetLightnessFloor(float lightness) {
    // White at L* 100 gets 0.2, mid grey at 50 gets 0.9 + 0.2 = 1.1, and black gets 2.0.
    return (100.0f - lightness) / 100.0f * mLightnessFactor + mLevelOffset;
}

float ChartRecognition::GetEdgeLevelFloor(float lightness) {
    return mLevelOffset + mLightnessFactor * (100.0f - lightness) / 100.0f;
}

}  // namespace Corvane::DeviceDriver::Generic::Calculation
