#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Ostral/CVMeasureConditions.h"

namespace Corvane::Ostral::Internals {

/// The message for an illumination from which no weights can be made.
inline constexpr const char* kUnsupportedIllumination = "Unsupported Illumination type";

/// An illuminant or a colour-matching function at evenly spaced wavelengths, in nm.
class StandardFilter {
public:
    /// The empty table: no values, and 0 for step and range.
    StandardFilter() = default;
    StandardFilter(std::uint16_t minWavelength, std::uint16_t stepSize, std::span<const float> values)
        : mValues(values.begin(), values.end()), mMinWavelength(minWavelength), mStepSize(stepSize) {}

    bool IsEmpty() const { return mValues.empty(); }

    /// The first value belongs to the minimum wavelength.
    std::span<const float> GetFilter() const { return mValues; }

    std::uint16_t GetStepSize() const { return mStepSize; }
    std::uint16_t GetMinWavelength() const { return mMinWavelength; }
    std::uint16_t GetMaxWavelength() const;

    /// Becomes the conditions' user-defined spectrum. Without one it becomes empty and throws
    /// `NullPointerException`.
    void SetUserIllumination(const CVMeasureConditions& conditions);

    /// Becomes daylight of the conditions' colour temperature after CIE 15: 300 to 830 nm at 5 nm, 100 at
    /// 560 nm. Throws `OstralException` below 2000 K.
    void SetDxxIllumination(const CVMeasureConditions& conditions);

private:
    std::vector<float> mValues;
    std::uint16_t mMinWavelength = 0;
    std::uint16_t mStepSize = 0;
};

}  // namespace Corvane::Ostral::Internals
