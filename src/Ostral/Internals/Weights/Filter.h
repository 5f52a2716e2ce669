#pragma once

#include <cstddef>
#include <numeric>

#include "Ostral/CVSpectrum.h"
#include "Ostral/Internals/Weights/LinAlg.h"

namespace Corvane::Ostral::Internals {

/// A weighting function over the 36 points of a spectrum, such as the response of a density channel.
class Filter {
public:
    /// All zero, and not valid.
    constexpr Filter() = default;

    /// From 36 values.
    constexpr explicit Filter(const float* values) {
        LinAlg::CopyVector(mValues.data(), values, kNrOfDataPoints);
        CalculateSum();
    }

    /// Also marks the filter as valid.
    constexpr void CalculateSum() {
        mSum = std::accumulate(mValues.begin(), mValues.end(), 0.0f);
        mValid = true;
    }

    constexpr bool IsValid() const { return mValid; }
    constexpr float GetSum() const { return mSum; }
    constexpr const SpectralValues& Values() const { return mValues; }

    /// The index is not checked.
    constexpr float operator[](std::size_t index) const { return mValues[index]; }

    /// The two filters in series.
    constexpr Filter FilterXFilter(const Filter& other) const {
        SpectralValues products{};
        LinAlg::VxV(products.data(), mValues.data(), other.mValues.data(), kNrOfDataPoints);
        return Filter(products.data());
    }

    /// The weighted sum of the spectrum.
    float operator*(const CVSpectrum& spectrum) const {
        return LinAlg::DotProd(mValues.data(), spectrum.Values().data(), kNrOfDataPoints);
    }

private:
    SpectralValues mValues{};
    float mSum = 0.0f;
    bool mValid = false;
};

}  // namespace Corvane::Ostral::Internals
