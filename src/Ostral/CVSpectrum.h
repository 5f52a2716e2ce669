#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Ostral/CVMeasureConditions.h"
#include "Ostral/SpectralGrid.h"

namespace Corvane::Ostral {

/// One value for each wavelength from 380 to 730 nm.
using SpectralValues = std::array<float, kNrOfDataPoints>;

/// Reflectance factors (1 is the perfect white) or emission values, and the conditions of their measurement.
class CVSpectrum {
public:
    CVSpectrum() = default;

    // From the first 36 values of a vector or an array. They throw `OstralException` when there are fewer.
    explicit CVSpectrum(std::span<const float> values);
    CVSpectrum(std::span<const float> values, const CVMeasureConditions& conditions);

    /// Exact, and the conditions count.
    bool operator==(const CVSpectrum& other) const = default;

    // The index is not checked.
    float& operator[](std::size_t index) { return mValues[index]; }
    const float& operator[](std::size_t index) const { return mValues[index]; }

    SpectralValues& Values() { return mValues; }
    const SpectralValues& Values() const { return mValues; }

    /// A copy on the heap; `Values` is free.
    std::vector<float> GetValues() const;

    static constexpr std::uint16_t GetNrOfDataPoints() { return kNrOfDataPoints; }

    /// Whether any value is above 0.
    bool IsValid() const;

    const CVMeasureConditions& GetMeasureConditions() const { return mMeasureConditions; }
    void SetMeasureConditions(const CVMeasureConditions& conditions) { mMeasureConditions = conditions; }

    /// The whole set, as the source of its physical filter.
    CVMeasureConditions GetPhysMeasCond() const { return mMeasureConditions; }

    /// The band that starts at or below the wavelength in nm; 0 outside the grid.
    static constexpr std::uint16_t GetArrayIndex(std::uint16_t wavelength) {
        const int index = (wavelength - kMinWavelength) / kWavelengthStep;
        return static_cast<std::uint16_t>(index >= 0 && index < kNrOfDataPoints ? index : 0);
    }

    /// In nm; 0 beyond the grid.
    static constexpr std::uint16_t GetWaveLength(std::uint16_t index) {
        return static_cast<std::uint16_t>(index < kNrOfDataPoints ? kMinWavelength + index * kWavelengthStep
                                                                  : 0);
    }

private:
    SpectralValues mValues{};

    // Last, because assigning it may free the source: a spectrum can be assigned its own user-defined light.
    CVMeasureConditions mMeasureConditions;
};

}  // namespace Corvane::Ostral
