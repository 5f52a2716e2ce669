/*
 * Turns reflectance spectra into densities. For the channels, the bands are weighted with the
 * responses of a standard, the sums become negative logarithms, the paper is subtracted and the
 * calibration applied; `GetDensity` then picks one channel. The per-band functions instead apply
 * the white base to a copy of the spectrum. `kFailedDensity` passes through the paper and
 * calibration steps unchanged, so one failed channel does not spoil the others.
 */
#include "Ostral/Internals/Densitometry/DensityCalculator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "Ostral/Internals/Colorimetry/BaseCalculator.h"
#include "Ostral/Internals/Densitometry/DensityFilter.h"
#include "Ostral/OstralException.h"

namespace Corvane::Ostral::Internals {
namespace {

/// log10 of the sum of the visual response.
constexpr float kVisualCorrection = 2.0f;

/// A sample whose densities stay below this is as good as white.
constexpr float kLowestColorDensity = 0.01f;
/// A sample whose lowest colour density exceeds this share of its highest is neutral.
constexpr float kNeutralBalance = 0.7f;

// The maximum density leaves out the noisy ends of the spectrum, and takes no absurd value for a reflectance.
constexpr int kFirstMaxBand = CVSpectrum::GetArrayIndex(410);
constexpr int kLastMaxBand = CVSpectrum::GetArrayIndex(700);
constexpr int kMiddleBand = CVSpectrum::GetArrayIndex(550);
constexpr float kHighestReflectance = 9999.0f;

// The result refers to one shared object that the next call switches to its own standard, so it
// must not be kept across calls.
const DensityFilter& ResponsesOf(CVDensityStdTYPE standard) {
    static constinit DensityFilter asDensityFilter;
    asDensityFilter.SetDensityStandard(standard);
    return asDensityFilter;
}

float DensityOf(float reflectance) {
    // NaN fails the first comparison and infinity the second test, so the logarithm gets only
    // values for which it is finite. A reflectance of 0.1 gives a density of 1.
    const bool usable = reflectance > 0.0f && std::isfinite(reflectance);
    return usable ? static_cast<float>(-std::log10(static_cast<double>(reflectance))) : kFailedDensity;
}

ChannelValues AbsoluteDensities(const CVSpectrum& spectrum, const DensityFilter& responses) {
    // Side by side, so that the four sums do not wait for each other.
    ChannelValues values{};
    for (std::size_t band = 0; band < kNrOfDataPoints; ++band) {
        for (std::size_t channel = 0; channel < kNrOfChannels; ++channel) {
            values[channel] += spectrum[band] * responses[channel][band];
        }
    }
    std::ranges::transform(values, values.begin(), DensityOf);
    // The visual response sums to 100, so a reflectance of 1 in every band gives -2 before the
    // correction and 0 after it. A failed channel is left out, because 11.99 would no longer be
    // recognised as failed.
    if (values[DensFilterBlack] != kFailedDensity) {
        values[DensFilterBlack] += kVisualCorrection;
    }
    return values;
}

bool SubtractPaper(const CVMeasureConditions& conditions, const DensityFilter& responses,
                   ChannelValues& values) {
    // Returns before `values` is touched, and before the paper's spectrum is dereferenced below.
    if (!BaseCalculator::IsPaperWhiteValid(conditions)) {
        return false;
    }
    const ChannelValues paper = AbsoluteDensities(*BaseCalculator::GetPaperWhite().FindSpectrum(), responses);
    // Without the test, a failed sample over a paper of 0.09 would give 9.90 and pass for a real
    // density.
    std::ranges::transform(values, paper, values.begin(), [](float sample, float base) {
        return sample == kFailedDensity || base == kFailedDensity ? kFailedDensity : sample - base;
    });
    return true;
}

float Calibrated(float density, float slope, float offset) {
    const float calibrated = density * slope + offset;
    return density != kFailedDensity && std::isfinite(calibrated) ? calibrated : kFailedDensity;
}

// Changes the spectrum in place for a relative white base, so callers hand in a copy.
bool ApplyWhiteBase(CVSpectrum& spectrum, CVWhiteBaseTYPE whiteBase) {
    return whiteBase == WhiteBaseAbsolute || BaseCalculator::GetSpecBasedToPapWhite(spectrum);
}

std::optional<std::uint16_t> DarkestBand(const CVSpectrum& spectrum) {
    std::optional<std::uint16_t> darkest;
    // A band above this start value, or one that is NaN, fails both comparisons below. If that
    // holds for the whole range, the result stays empty.
    float lowest = kHighestReflectance;
    for (int band = kFirstMaxBand; band <= kLastMaxBand; ++band) {
        // Settles ties by distance from the middle band. With equal reflectances 5 bands below it
        // and 1 above it, the later one wins; at equal distances the earlier one stays.
        const bool nearer = std::abs(band - kMiddleBand) < std::abs(darkest.value_or(0) - kMiddleBand);
        if (spectrum[band] < lowest || (spectrum[band] == lowest && nearer)) {
            darkest = static_cast<std::uint16_t>(band);
            lowest = spectrum[band];
        }
    }
    return darkest;
}

}  // namespace

bool DensityCalculator::GetDensityVector(const CVSpectrum& spectrum, CVDensityStdTYPE standard,
                                         CVWhiteBaseTYPE whiteBase, CVDensity& densities) try {
    const DensityFilter& responses = ResponsesOf(standard);
    ChannelValues values = AbsoluteDensities(spectrum, responses);
    const bool computed =
        whiteBase == WhiteBaseAbsolute || SubtractPaper(spectrum.GetMeasureConditions(), responses, values);
    // Runs even when the paper is missing. Setting single channels leaves the validity, standard
    // and conditions of the caller's object as they were.
    for (std::size_t channel = 0; channel < kNrOfChannels; ++channel) {
        densities[channel] = values[channel];
    }
    return computed;
}
OPERATION_BOUNDARY("DensityCalculator")

bool DensityCalculator::GetDensityVectorWithSlope(const CVSpectrum& spectrum, CVDensityStdTYPE standard,
                                                  CVWhiteBaseTYPE whiteBase, CVDensity& densities) try {
    if (!GetDensityVector(spectrum, standard, whiteBase, densities)) {
        return false;
    }
    // Leaves before the calibration lookup, which would refuse such a standard with an exception.
    if (static_cast<std::size_t>(standard) >= kNrOfStandards) {
        return true;  // every channel has failed
    }
    const CVPhysicalFilterTYPE filter = spectrum.GetMeasureConditions().GetPhysicalFilter();
    // The cast turns a negative number into a huge one, so one comparison covers both ends.
    // `densities` keeps its uncalibrated values here.
    if (static_cast<std::size_t>(filter) >= kNrOfPhysicalFilters) {
        return false;
    }
    const ChannelValues slopes = GetDensitySlope(filter, standard);
    // The densities are already sample less paper, and (a s + b) - (a p + b) is a (s - p), so only
    // the slope remains for a relative white base.
    const ChannelValues offsets =
        whiteBase == WhiteBaseAbsolute ? GetDensityOffset(filter, standard) : ChannelValues{};
    for (std::size_t channel = 0; channel < kNrOfChannels; ++channel) {
        densities[channel] = Calibrated(densities[channel], slopes[channel], offsets[channel]);
    }
    return true;
}
OPERATION_BOUNDARY("DensityCalculator")

CVDensFilterTYPE DensityCalculator::GetDensityFilter(const CVDensity& densities) {
    CVDensFilterTYPE highest = DensFilterBlack;
    for (const CVDensFilterTYPE channel : {DensFilterCyan, DensFilterMagenta, DensFilterYellow}) {
        if (densities[channel] > densities[highest]) {
            highest = channel;
        }
    }
    const std::array sorted = SortColorDensities(densities);
    // Avoids a quotient of two values near zero; 1 counts as neutral.
    const float balance =
        std::abs(sorted.front()) >= kLowestColorDensity ? sorted.back() / sorted.front() : 1.0f;
    // Colour densities of 1.2, 1.0 and 0.9 have a balance of 0.75 and give black, while 1.4, 0.3
    // and 0.1 have 0.07 and give the highest channel.
    return densities[highest] < kLowestColorDensity || balance > kNeutralBalance ? DensFilterBlack : highest;
}

std::array<float, 3> DensityCalculator::SortColorDensities(const CVDensity& densities) {
    std::array sorted = {densities[DensFilterCyan], densities[DensFilterMagenta],
                         densities[DensFilterYellow]};
    // Three exchanges of neighbours suffice for three values: 0.1, 0.3, 1.4 becomes 0.3, 0.1, 1.4,
    // then 0.3, 1.4, 0.1, then 1.4, 0.3, 0.1.
    for (const std::size_t i : {0, 1, 0}) {
        if (sorted[i + 1] > sorted[i]) {
            std::swap(sorted[i], sorted[i + 1]);
        }
    }
    return sorted;
}

bool DensityCalculator::GetDensity(const CVSpectrum& spectrum, CVDensityStdTYPE standard,
                                   CVWhiteBaseTYPE whiteBase, float& density, CVDensFilterTYPE& channel,
                                   bool automatic) try {
    CVDensity densities;
    // The incoming channel is checked only when it will be used, since the automatic choice
    // overwrites it.
    if (!(automatic || IsChannel(channel)) ||
        !GetDensityVectorWithSlope(spectrum, standard, whiteBase, densities)) {
        density = kFailedDensity;
        channel = DensFilterUndefined;
        return false;
    }
    if (automatic) {
        // Chosen from the calibrated densities, so the calibration can influence which channel
        // wins.
        channel = GetDensityFilter(densities);
    }
    density = densities[channel];
    return true;
}
OPERATION_BOUNDARY("DensityCalculator")

bool DensityCalculator::GetDensitySpectrum(const CVSpectrum& spectrum, CVWhiteBaseTYPE whiteBase,
                                           SpectralValues& densities) try {
    CVSpectrum based = spectrum;
    if (!ApplyWhiteBase(based, whiteBase)) {
        return false;
    }
    std::ranges::transform(based.Values(), densities.begin(), DensityOf);
    return true;
}
OPERATION_BOUNDARY("DensityCalculator")

bool DensityCalculator::GetMaxDensity(const CVSpectrum& spectrum, CVWhiteBaseTYPE whiteBase, float& density,
                                      std::uint16_t& wavelength) try {
    CVSpectrum based = spectrum;
    const auto band = ApplyWhiteBase(based, whiteBase) ? DarkestBand(based) : std::nullopt;
    // A darkest band that reflects nothing still counts as found: the density is `kFailedDensity`,
    // but the wavelength is that of the band and the result is true.
    density = band ? DensityOf(based[*band]) : kFailedDensity;
    wavelength = band ? CVSpectrum::GetWaveLength(*band) : 0;
    return band.has_value();
}
OPERATION_BOUNDARY("DensityCalculator")

}  // namespace Corvane::Ostral::Internals
