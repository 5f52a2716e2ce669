#pragma once

#include <array>

#include "DeviceDriver/Generic/Calculation/InternalDarkData.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

/// The point at a given share of the way from one value to another.
class Interpolator {
public:
    explicit Interpolator(double factor) : mFactor(factor) {}

    float operator()(float from, float to) const { return static_cast<float>(from + mFactor * (to - from)); }

private:
    double mFactor;
};

/// The dark that is subtracted now and, for each gain, two base darks taken at different integration times.
/// The dark signal is linear in the time, so a pair gives the dark for any other.
class DarkData : public InternalDarkData {
public:
    using Pair = std::array<InternalDarkData, 2>;

    /// Replaces the current dark's data, and nothing else.
    DarkData& operator=(const SensorData& reading);

    void SetBaseDark(const InternalDarkData& dark, bool highGain, bool secondElement);
    const Pair& GetDataSet(bool highGain) const { return mBaseDarks[highGain ? 1 : 0]; }

    /// The seconds between the pair's two times. Throws `CalculationException` when there are none.
    double Divisor(bool highGain) const;

    /// Replaces the current dark by the one for this gain and time, which may lie outside the pair's. A
    /// failure changes nothing.
    void Interpolate(std::int32_t gain, float time);

private:
    std::array<Pair, 2> mBaseDarks;
};

}  // namespace Corvane::DeviceDriver::Generic::Calculation
