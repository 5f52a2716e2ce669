#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "Ostral/CVSpectrum.h"
#include "Ostral/Internals/Densitometry/Channels.h"
#include "Utilities/Tools/SmartPointer.h"

namespace Corvane::Ostral::Internals {

/// The four channel densities of one sample, and how they were obtained. A channel that does not exist is
/// refused with `OstralException`.
class CVDensity {
public:
    using UserDefinedFilter = SmartPointer<std::vector<SpectralValues>>;

    CVDensity() = default;
    CVDensity(float visual, float cyan, float magenta, float yellow, CVMeasureConditions conditions,
              CVDensityStdTYPE standard, UserDefinedFilter filter);

    /// Whether all four densities were given at once. Setting single ones does not change it.
    bool IsValid() const { return mValid; }

    float GetDensity(CVDensFilterTYPE channel) const { return (*this)[static_cast<std::size_t>(channel)]; }
    void SetDensity(float density, CVDensFilterTYPE channel) {
        (*this)[static_cast<std::size_t>(channel)] = density;
    }

    /// Takes the first four, and refuses fewer.
    void SetAllDensities(const std::vector<float>& densities);

    float operator[](std::size_t channel) const { return mDensities[CheckedChannel(channel)]; }
    float& operator[](std::size_t channel) { return mDensities[CheckedChannel(channel)]; }

    /// Auto reads the channel that suits these densities. Max reads 0, because it would need the spectrum.
    float operator[](DensityFilterModeTYPE mode) const;
    float operator[](DensityFilterModeTYPE mode) { return std::as_const(*this)[mode]; }

    CVDensityStdTYPE GetDensityStd() const { return mDensityStd; }
    void SetDensityStd(CVDensityStdTYPE standard) { mDensityStd = standard; }

    // The table is shared, never copied.
    UserDefinedFilter GetUserDefinedFilter() const { return mUserDefinedFilter; }
    void SetUserDefinedFilter(const UserDefinedFilter& filter) { mUserDefinedFilter = filter; }

    // The whole set of conditions, not only the physical filter.
    CVMeasureConditions GetPhysMeasCond() const { return mPhysMeasCond; }
    void SetPhysMeasCond(const CVMeasureConditions& conditions) { mPhysMeasCond = conditions; }

private:
    ChannelValues mDensities{};
    bool mValid = false;
    UserDefinedFilter mUserDefinedFilter;
    CVDensityStdTYPE mDensityStd = DensityStdUndefined;
    CVMeasureConditions mPhysMeasCond;
};

}  // namespace Corvane::Ostral::Internals
