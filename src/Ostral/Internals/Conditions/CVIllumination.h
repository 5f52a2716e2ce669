#pragma once

#include <cstdint>

#include "Ostral/ConditionTypes.h"

namespace Corvane::Ostral::Internals {

/// A kind of illumination, with the temperature of `IlluminationDxx` or the lamp of `IlluminationFxx`.
class CVIllumination {
public:
    /// The CIE defines F1 to F12.
    static constexpr int kNrOfFluorescentLamps = 12;

    /// In kelvins. Further down the daylight formula yields negative light.
    static constexpr int kMinColorTemperature = 2000;
    static constexpr int kMaxColorTemperature = 32767;

    constexpr CVIllumination() = default;
    constexpr explicit CVIllumination(CVIlluminationTYPE type) : mType(type) {}

    constexpr CVIlluminationTYPE GetIlluminationType() const { return mType; }

    constexpr std::int16_t GetColorTemperature() const { return mColorTemperature; }
    constexpr void SetColorTemperature(std::int16_t kelvins) { mColorTemperature = kelvins; }

    constexpr std::uint8_t GetFluorescence() const { return mFluorescence; }
    constexpr void SetFluorescence(std::uint8_t lamp) { mFluorescence = lamp; }

    /// Temperature and lamp count whatever the type.
    constexpr bool operator==(const CVIllumination& other) const = default;

private:
    CVIlluminationTYPE mType = IlluminationUndefined;
    std::int16_t mColorTemperature = 0;
    std::uint8_t mFluorescence = 0;
};

}  // namespace Corvane::Ostral::Internals
