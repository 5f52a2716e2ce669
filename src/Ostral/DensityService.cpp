/*
 * Answers density questions by checking the conditions, handing the arithmetic to
 * DensityCalculator and turning its failure marks, kFailedDensity or NaN, into exceptions. The
 * three density queries first ask for a stored paper white when the white base names one. Paper
 * white, user filters and calibration are process-wide state, so they have to be set before the
 * queries that are meant to use them. Each public operation is a function try block, whose
 * handlers come from the OPERATION_BOUNDARY line after its body.
 */
#include "Ostral/DensityService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "Ostral/Internals/CVSample.h"
#include "Ostral/Internals/Colorimetry/BaseCalculator.h"
#include "Ostral/Internals/Conditions/MeasureConditionTranslator.h"
#include "Ostral/Internals/Densitometry/DensityCalculator.h"
#include "Ostral/Internals/Densitometry/DensityFilter.h"
#include "Ostral/OstralException.h"
#include "Utilities/Tools/LexicalCast.h"

namespace Corvane::Ostral {
namespace {

using Internals::BaseCalculator;
using Internals::ChannelValues;
using Internals::DensityCalculator;
using Internals::DensityFilter;
using Internals::kFailedDensity;
using Internals::kNrOfChannels;
using Translator = Internals::MeasureConditionTranslator;

// The three density queries share these two texts, so a caller can tell an absent paper white from
// a failed calculation whichever of them it used.
constexpr const char* kMissingWhite = "Missing WhiteReference";
constexpr const char* kDensityFailed = "Calculation of Density failed";

/// Traces to the operation that asks.
void Require(bool condition, const char* message, const char* operation = __builtin_FUNCTION(),
             int line = __builtin_LINE()) {
    if (!condition) {
        // Function name and line arrive as default arguments, which are evaluated where Require is
        // called. The file needs no such detour, because the callers are in this same file.
        throw OstralException(message, Here("DensityService", operation, __builtin_FILE(), line));
    }
}

// Tests only that a sample is stored, not that its values are usable. A paper white of zeros
// passes here.
bool HasWhiteReference(const CVMeasureConditions& conditions) {
    const CVWhiteBaseTYPE whiteBase = conditions.GetWhiteBase();
    return (whiteBase != WhiteBasePaper && whiteBase != WhiteBaseAutomatic) ||
           BaseCalculator::psPaperWhite().IsValid();
}

// The channel travels with the density because, in the automatic mode, it is itself a result.
struct ChannelDensity {
    CVDensFilterTYPE channel;
    float density;
};

/// Every filter mode that is no channel chooses one.
ChannelDensity MeasureChannel(const CVSpectrum& sample, const CVMeasureConditions& conditions) {
    const DensityFilterModeTYPE mode = conditions.GetDensityFilterMode();
    // The cast holds for the four fixed modes, whose numbers equal their channels: Magenta is 2 in
    // both enumerations. For "Max", "Auto" or the undefined mode the number names no channel, and
    // the last argument below asks for a choice instead. The density starts as the failure mark,
    // so a calculation that writes nothing is still noticed by the callers.
    ChannelDensity result{static_cast<CVDensFilterTYPE>(mode), kFailedDensity};
    DensityCalculator::GetDensity(sample, conditions.GetDensityStandard(), conditions.GetWhiteBase(),
                                  result.density, result.channel, !Internals::IsChannel(mode));
    return result;
}

float MeasureMaximum(const CVSpectrum& sample, const CVMeasureConditions& conditions) {
    float density = kFailedDensity;
    std::uint16_t wavelength = 0;
    // No density standard is passed, so this mode does not depend on the one in the conditions.
    // The wavelength is required by the call and then dropped.
    DensityCalculator::GetMaxDensity(sample, conditions.GetWhiteBase(), density, wavelength);
    return density;
}

// Through the text, so that a value without a name counts as undefined.

CVPhysicalFilterTYPE NamedFilter(const CVMeasureConditions& conditions) {
    return Translator::GetPhysicalFilter(Translator::ToString(conditions.GetPhysicalFilter()));
}

CVDensityStdTYPE NamedStandard(const CVMeasureConditions& conditions) {
    return Translator::GetDensityStandard(Translator::ToString(conditions.GetDensityStandard()));
}

/// The given value alone, or all of the table's when it is the undefined one.
template <typename Enum>
std::vector<Enum> Addressed(Enum given, Enum undefined, std::size_t count) {
    // With DensityStdANSIA, which is 2, the list is just {2}; with DensityStdUndefined, which is
    // -1, it runs from 0 to count - 1. For physical filters the undefined value is 0 and so a row
    // itself, which is filled along with the others. A value outside the table gives an empty
    // list, and loops over it do nothing.
    std::vector<Enum> values;
    for (std::size_t i = 0; i < count; ++i) {
        if (given == undefined || given == static_cast<Enum>(i)) {
            values.push_back(static_cast<Enum>(i));
        }
    }
    return values;
}

ChannelValues ValuesOr(const DensityService::CalibrationValues& given, float neutral) {
    ChannelValues values;
    values.fill(neutral);
    if (given.IsValid()) {
        // Has to come before the copy, which would otherwise read past the end of a shorter
        // vector. Values after the fourth are ignored.
        Require(given->size() >= kNrOfChannels, "Four calibration values are needed");
        std::copy_n(given->begin(), kNrOfChannels, values.begin());
    }
    return values;
}

DensityService::CalibrationValues CopyOf(const ChannelValues& values) {
    // The caller gets a vector of its own, so changing it leaves the stored calibration as it was.
    return std::make_shared<std::vector<float>>(values.begin(), values.end());
}

/// NaN when it cannot be calculated.
float DotArea(const CVSpectrum& tint, const CVSpectrum& solid, const CVMeasureConditions& conditions) {
    float area = std::numeric_limits<float>::quiet_NaN();
    // The solid goes first here, the reverse of this function's own order. Both have the same
    // type, so the compiler would not notice a swap.
    DensityCalculator::GetDotArea(solid, tint, conditions.GetDensityStandard(),
                                  conditions.GetDensityFilterMode(), area);
    return area;
}

}  // namespace

float DensityService::GetDensity(const CVSpectrum& sample, const CVMeasureConditions& conditions) try {
    Require(HasWhiteReference(conditions), kMissingWhite);
    // "Max" has to be split off here, since MeasureChannel would treat it like "Auto" and choose a
    // channel.
    const float density = conditions.GetDensityFilterMode() == DensityFilterModeMax
                              ? MeasureMaximum(sample, conditions)
                              : MeasureChannel(sample, conditions).density;
    Require(density != kFailedDensity, kDensityFailed);
    return density;
}
OPERATION_BOUNDARY("DensityService")

std::string DensityService::GetDensityFilterName(const CVSpectrum& sample,
                                                 const CVMeasureConditions& conditions) try {
    Require(HasWhiteReference(conditions), kMissingWhite);
    const auto [channel, density] = MeasureChannel(sample, conditions);
    // The density is not returned, but it decides whether the name may be: even a fixed mode fails
    // when its channel cannot be measured.
    Require(density != kFailedDensity, kDensityFailed);
    return Translator::ToString(static_cast<DensityFilterModeTYPE>(channel));
}
OPERATION_BOUNDARY("DensityService")

DensityService::ChannelDensities DensityService::GetChannelDensities(
    const CVSpectrum& sample, const CVMeasureConditions& conditions) try {
    Require(HasWhiteReference(conditions), kMissingWhite);
    Internals::CVDensity densities;
    // One calculation yields all four channels, and the automatic choice below is made from the
    // same numbers, so the two cannot disagree.
    Require(DensityCalculator::GetDensityVectorWithSlope(sample, conditions.GetDensityStandard(),
                                                         conditions.GetWhiteBase(), densities),
            kDensityFailed);
    ChannelDensities result{.automaticChannel = DensityCalculator::GetDensityFilter(densities)};
    for (std::size_t channel = 0; channel < kNrOfChannels; ++channel) {
        // A single failed channel refuses the whole result; the caller never sees a partly filled
        // one.
        Require(densities[channel] != kFailedDensity, kDensityFailed);
        result.densities[channel] = densities[channel];
    }
    return result;
}
OPERATION_BOUNDARY("DensityService")

void DensityService::SetPaperWhite(const CVSpectrum& paper) try {
    // A new sample is needed each time. SetSpectrum appends and the first spectrum counts, so
    // adding to the stored sample would leave the old paper white in force.
    const auto sample = std::make_shared<Internals::CVSample>();
    sample->SetSpectrum(paper);
    BaseCalculator::SetPaperWhitePointer(sample);
}
OPERATION_BOUNDARY("DensityService")

std::vector<CVSpectrum> DensityService::GetUserdefinedFilter() try {
    std::vector<CVSpectrum> filters;
    for (std::size_t channel = 0; channel < kNrOfChannels; ++channel) {
        filters.emplace_back(DensityFilter::GetUserDefinedFilter(channel));
    }
    return filters;
}
OPERATION_BOUNDARY("DensityService")

void DensityService::SetUserdefinedFilter(const std::vector<CVSpectrum>& filters) try {
    // Checked before the loop, so that too short a list changes none of the stored filters.
    Require(filters.size() >= kNrOfChannels, "Four density filters are needed");
    for (std::size_t channel = 0; channel < kNrOfChannels; ++channel) {
        DensityFilter::SetUserDefinedFilter(filters[channel].Values(), channel);
    }
}
OPERATION_BOUNDARY("DensityService")

void DensityService::SetDensityCalibration(const CVMeasureConditions& conditions,
                                           const CalibrationValues& slope,
                                           const CalibrationValues& offset) try {
    // Both sets are checked before anything is written, so a short offset vector does not leave
    // new slopes beside old offsets.
    const ChannelValues slopes = ValuesOr(slope, 1.0f);
    const ChannelValues offsets = ValuesOr(offset, 0.0f);
    const auto filters =
        Addressed(NamedFilter(conditions), PhysicalFilterUndefined, DensityCalculator::kNrOfPhysicalFilters);
    const auto standards =
        Addressed(NamedStandard(conditions), DensityStdUndefined, DensityCalculator::kNrOfStandards);
    // Covers every pairing of the two lists. An undefined filter with DIN, for example, sets the
    // DIN entry of each filter row and leaves the other standards alone.
    for (const CVPhysicalFilterTYPE filter : filters) {
        for (const CVDensityStdTYPE standard : standards) {
            DensityCalculator::SetDensitySlope(filter, standard, slopes);
            DensityCalculator::SetDensityOffset(filter, standard, offsets);
        }
    }
}
OPERATION_BOUNDARY("DensityService")

void DensityService::GetDensityCalibration(const CVMeasureConditions& conditions, CalibrationValues& slope,
                                           CalibrationValues& offset) try {
    // Unlike in SetDensityCalibration, an undefined value is not spread over the table here: a
    // single entry is read.
    const CVPhysicalFilterTYPE filter = NamedFilter(conditions);
    const CVDensityStdTYPE standard = NamedStandard(conditions);
    slope = CopyOf(DensityCalculator::GetDensitySlope(filter, standard));
    offset = CopyOf(DensityCalculator::GetDensityOffset(filter, standard));
}
OPERATION_BOUNDARY("DensityService")

float DensityService::GetDotGain(const CVSpectrum& tint, const CVSpectrum& solid,
                                 const CVMeasureConditions& conditions, float nominal) try {
    // The area is a fraction and the nominal value a percentage: an area of 0.65 at nominal 50
    // gives a gain of 15. A NaN area passes through the arithmetic and is caught by the check
    // below.
    const float gain = DotArea(tint, solid, conditions) * 100.0f - nominal;
    Require(std::isfinite(gain), "Calculation of dot gain failed");
    return gain;
}
OPERATION_BOUNDARY("DensityService")

float DensityService::GetSlur(const std::vector<CVSpectrum>& halftones, const CVSpectrum& solid,
                              const CVMeasureConditions& conditions) try {
    if (halftones.size() < 2) {
        return 0.0f;
    }
    // Starts at the lowest float so that the first area replaces it even when negative. A NaN area
    // is ignored by std::max in this argument order, but it does enter the sum and so is still
    // found.
    float largest = std::numeric_limits<float>::lowest();
    float sum = 0.0f;
    // The shortfalls add up to largest * count - sum. Areas 0.5, 0.6 and 0.4 give 0, then 10, then
    // 1.8 - 1.5 = 0.3, that is 30, which matches the single shortfalls of 10, 0 and 20. Only the
    // value after the last halftone is the result.
    float slur = 0.0f;
    for (std::size_t i = 0; i < halftones.size(); ++i) {
        const float area = DotArea(halftones[i], solid, conditions);
        largest = std::max(largest, area);
        sum += area;
        // So far, in order to name the halftone that has no area or makes the result overflow.
        slur = (largest * static_cast<float>(i + 1) - sum) * 100.0f;
        if (!std::isfinite(slur)) {
            // The index counts from 0, so the first halftone is reported as "Halftone 0".
            throw OstralException("Calculation of slur failed at Halftone " + lexical_cast<std::string>(i),
                                  Here("DensityService"));
        }
    }
    return slur;
}
OPERATION_BOUNDARY("DensityService")

}  // namespace Corvane::Ostral
