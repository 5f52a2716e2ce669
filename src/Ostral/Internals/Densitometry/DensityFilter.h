#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Ostral/Internals/Densitometry/DensityTables.h"
#include "Ostral/Internals/Weights/Filter.h"

namespace Corvane::Ostral::Internals {

/// The four spectral responses of one density standard; all zero for a value that is no standard. A channel
/// that does not exist is refused with `OstralException`.
class DensityFilter {
public:
    constexpr DensityFilter() = default;
    explicit DensityFilter(CVDensityStdTYPE standard) { SetDensityStandard(standard); }

    CVDensityStdTYPE GetDensityStandard() const { return mDensityStandard; }

    /// Rebuilds the responses only when the standard, or the user table in use, has changed.
    void SetDensityStandard(CVDensityStdTYPE standard);

    /// Always rebuilds them.
    void SetFilterTables(CVDensityStdTYPE standard);

    const Filter& operator[](std::size_t channel) const { return mFilters[CheckedChannel(channel)]; }

    // The process-wide responses of `DensityStdUser`, all zero at first.
    static const SpectralValues& GetUserDefinedFilter(std::size_t channel);
    static void SetUserDefinedFilter(const SpectralValues& values, std::size_t channel);

    /// Sets every weight of the user table to 1.
    static void SetUserDensityStandardToDefault();

private:
    std::array<Filter, kNrOfChannels> mFilters{};
    CVDensityStdTYPE mDensityStandard = DensityStdUndefined;
    std::uint64_t mUserRevision = 0;  // of the user table, at the last rebuild
};

}  // namespace Corvane::Ostral::Internals
