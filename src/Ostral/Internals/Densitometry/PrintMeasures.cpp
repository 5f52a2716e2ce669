/*
 * Derives dot area, contrast, trapping, greyness and hue error from the densities of printed
 * samples. Densities are read either per channel, as a Method describes, or, in the maximum mode,
 * at the one wavelength where a chosen solid is darkest. Each measure is then a ratio, with a
 * fixed value where the divisor is too small, and passes through Deliver. When a measure returns
 * false, the caller's result variable has not been written.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "Ostral/Internals/Densitometry/DensityCalculator.h"
#include "Ostral/OstralException.h"

namespace Corvane::Ostral::Internals {
namespace {

/// A smaller divisor would only magnify noise, so the measure takes a fixed value.
constexpr float kSmallestDivisor = 0.01f;

/// False for NaN too.
bool IsDivisor(float value) {
    // The sign does not matter: −0.02 may divide, 0.009 may not.
    return std::abs(value) >= kSmallestDivisor;
}

// The last step of each measure. NaN and infinity are turned into a failure here, so the formulas
// need no checks of their own for them.
bool Deliver(float value, float& result) {
    if (!std::isfinite(value)) {
        return false;
    }
    result = value;
    return true;
}

/// How the densities of a measure are taken.
struct Method {
    CVDensityStdTYPE standard;
    CVWhiteBaseTYPE whiteBase;
    bool calibrated;

    // Contrast asks for calibrated densities, dot area and trapping for uncalibrated ones, and
    // greyness and hue error leave the choice to their caller.
    bool Measure(const CVSpectrum& spectrum, CVDensity& densities) const {
        return calibrated
                   ? DensityCalculator::GetDensityVectorWithSlope(spectrum, standard, whiteBase, densities)
                   : DensityCalculator::GetDensityVector(spectrum, standard, whiteBase, densities);
    }
};

bool ReadsAChannel(DensityFilterModeTYPE mode) {
    return IsChannel(mode) || mode == DensityFilterModeAuto;
}

/// The densities of two samples, read in the same way.
struct DensityPair {
    float solid;
    float other;
};

/// Both in the band where the solid is darkest against the paper.
std::optional<DensityPair> AtMaximum(const CVSpectrum& solid, const CVSpectrum& other,
                                     CVWhiteBaseTYPE otherWhiteBase) {
    // The other sample is computed in all bands first, because the band to read is known only once
    // the solid's maximum is found. If that lies at 620 nm, the other density is taken from index
    // 24. `otherWhiteBase` applies to the other sample only.
    SpectralValues bands{};
    float maximum = 0.0f;
    std::uint16_t wavelength = 0;
    if (!DensityCalculator::GetDensitySpectrum(other, otherWhiteBase, bands) ||
        !DensityCalculator::GetMaxDensity(solid, WhiteBasePaper, maximum, wavelength)) {
        return std::nullopt;
    }
    return DensityPair{maximum, bands[CVSpectrum::GetArrayIndex(wavelength)]};
}

/// Nothing when the tint's density has failed. The solid's may have.
std::optional<DensityPair> SolidAndTint(const CVSpectrum& solid, const CVSpectrum& tint, const Method& method,
                                        DensityFilterModeTYPE mode) {
    // Stays empty when the mode reads no channel or a measurement fails, which the callers see as
    // a failure.
    std::optional<DensityPair> pair;
    CVDensity ofSolid;
    CVDensity ofTint;
    if (mode == DensityFilterModeMax) {
        pair = AtMaximum(solid, tint, method.whiteBase);
    } else if (ReadsAChannel(mode) && method.Measure(solid, ofSolid) && method.Measure(tint, ofTint)) {
        pair = DensityPair{ofSolid[mode], ofTint[mode]};
    }
    return pair && pair->other != kFailedDensity ? pair : std::nullopt;
}

bool Trapping(float first, float second, float overprint, float& trapping) {
    if (first == kFailedDensity || second == kFailedDensity || overprint == kFailedDensity) {
        return false;
    }
    // The density that the second ink adds on top of the first, relative to its density alone:
    // 0.5, 1.4 and an overprint of 1.55 give 1.05 / 1.4 = 0.75. A second ink with almost no
    // density counts as fully trapped. The test is not written with IsDivisor because a NaN must
    // go on to the quotient and fail in Deliver, not become 1.
    return Deliver(std::abs(second) < kSmallestDivisor ? 1.0f : (overprint - first) / second, trapping);
}

struct ColorDensities {
    float highest;
    float middle;
    float lowest;
};

std::optional<ColorDensities> ColorDensitiesOf(const CVSpectrum& sample, const Method& method) {
    CVDensity densities;
    if (!method.Measure(sample, densities)) {
        return std::nullopt;
    }
    const std::array sorted = DensityCalculator::SortColorDensities(densities);
    // One failed colour rules out the sample, since after sorting the failure value could pass for
    // a real extreme.
    if (std::ranges::count(sorted, kFailedDensity) > 0) {
        return std::nullopt;
    }
    return ColorDensities{sorted[0], sorted[1], sorted[2]};
}

}  // namespace

bool DensityCalculator::GetDotArea(const CVSpectrum& solid, const CVSpectrum& tint, CVDensityStdTYPE standard,
                                   DensityFilterModeTYPE mode, float& area) try {
    return GetDotArea(solid, tint, standard, mode, 1.0f, area);
}
OPERATION_BOUNDARY("DensityCalculator")

bool DensityCalculator::GetDotArea(const CVSpectrum& solid, const CVSpectrum& tint, CVDensityStdTYPE standard,
                                   DensityFilterModeTYPE mode, float n, float& area) try {
    const auto pair = SolidAndTint(solid, tint, {standard, WhiteBasePaper, false}, mode);
    // Both densities are divided by n below, so 0 has to be refused here.
    if (!pair || n == 0.0f) {
        return false;
    }
    const auto ofSolid = static_cast<float>(Absorptance(pair->solid / n));
    // The quotient is not limited to the range 0 to 1.
    return Deliver(IsDivisor(ofSolid) ? static_cast<float>(Absorptance(pair->other / n) / ofSolid) : 0.0f,
                   area);
}
OPERATION_BOUNDARY("DensityCalculator")

bool DensityCalculator::GetContrast(const CVSpectrum& solid, const CVSpectrum& tint,
                                    CVDensityStdTYPE standard, CVWhiteBaseTYPE whiteBase,
                                    DensityFilterModeTYPE mode, float& contrast) try {
    const auto pair = SolidAndTint(solid, tint, {standard, whiteBase, true}, mode);
    // SolidAndTint lets a failed solid through, so it is tested here before it can enter the
    // formula. Densities of 1.5 and 0.9 give 0.6 / 1.5 = 0.4.
    return pair && pair->solid != kFailedDensity &&
           Deliver(IsDivisor(pair->solid) ? (pair->solid - pair->other) / pair->solid : 0.0f, contrast);
}
OPERATION_BOUNDARY("DensityCalculator")

bool DensityCalculator::GetTrapping(const CVSpectrum& first, const CVSpectrum& second,
                                    const CVSpectrum& overprint, CVDensityStdTYPE standard,
                                    DensityFilterModeTYPE mode, float& trapping) try {
    if (mode == DensityFilterModeMax) {
        // The second ink sets the wavelength for all three samples. Both calls search the same
        // solid, so the first ink and the overprint are read in the same band, and `both->solid`
        // is the second ink's own density there.
        const auto below = AtMaximum(second, first, WhiteBasePaper);
        const auto both = AtMaximum(second, overprint, WhiteBasePaper);
        return below && both && Trapping(below->other, both->solid, both->other, trapping);
    }
    const Method method{standard, WhiteBasePaper, false};
    CVDensity ofFirst;
    CVDensity ofSecond;
    CVDensity ofOverprint;
    return method.Measure(first, ofFirst) && method.Measure(second, ofSecond) &&
           method.Measure(overprint, ofOverprint) &&
           GetTrapping(ofFirst, ofSecond, ofOverprint, mode, trapping);
}
OPERATION_BOUNDARY("DensityCalculator")

bool DensityCalculator::GetTrapping(const CVDensity& first, const CVDensity& second,
                                    const CVDensity& overprint, DensityFilterModeTYPE mode, float& trapping) {
    if (!ReadsAChannel(mode)) {
        return false;
    }
    // In automatic mode the second ink picks the channel for all three densities. Letting each
    // sample pick its own could subtract densities of different channels.
    const CVDensFilterTYPE channel =
        mode == DensityFilterModeAuto ? GetDensityFilter(second) : static_cast<CVDensFilterTYPE>(mode);
    return Trapping(first[channel], second[channel], overprint[channel], trapping);
}

bool DensityCalculator::GetGreyness(const CVSpectrum& sample, CVDensityStdTYPE standard,
                                    CVWhiteBaseTYPE whiteBase, float& greyness, bool calibrated) try {
    const auto color = ColorDensitiesOf(sample, {standard, whiteBase, calibrated});
    // Densities from 0.3 to 1.2 give 0.25. A sample with almost no density counts as entirely
    // grey, hence 1.
    return color && Deliver(IsDivisor(color->highest) ? color->lowest / color->highest : 1.0f, greyness);
}
OPERATION_BOUNDARY("DensityCalculator")

bool DensityCalculator::GetHueError(const CVSpectrum& sample, CVDensityStdTYPE standard,
                                    CVWhiteBaseTYPE whiteBase, float& hueError, bool calibrated) try {
    const auto color = ColorDensitiesOf(sample, {standard, whiteBase, calibrated});
    if (!color) {
        return false;
    }
    const float span = color->highest - color->lowest;
    // Only a span of exactly 0 has to be excluded. The middle density lies between the other two,
    // so even a tiny span gives a quotient from 0 to 1. Densities of 1.3, 0.5 and 0.3 give 0.2 /
    // 1.0 = 0.2.
    const bool hasHue = IsDivisor(color->highest) && span != 0.0f;
    return Deliver(hasHue ? (color->middle - color->lowest) / span : 0.0f, hueError);
}
OPERATION_BOUNDARY("DensityCalculator")

}  // namespace Corvane::Ostral::Internals
