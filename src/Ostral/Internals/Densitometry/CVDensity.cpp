/*
 * Fills a set of four channel densities and reads it by filter mode. Giving all four at once is
 * what marks the set valid.
 */
#include "Ostral/Internals/Densitometry/CVDensity.h"

#include <algorithm>

#include "Ostral/Internals/Densitometry/DensityCalculator.h"
#include "Ostral/OstralException.h"

namespace Corvane::Ostral::Internals {

CVDensity::CVDensity(float visual, float cyan, float magenta, float yellow, CVMeasureConditions conditions,
                     CVDensityStdTYPE standard, UserDefinedFilter filter)
    : mDensities{visual, cyan, magenta, yellow},
      mValid(true),
      mUserDefinedFilter(std::move(filter)),
      mDensityStd(standard),
      mPhysMeasCond(std::move(conditions)) {}

void CVDensity::SetAllDensities(const std::vector<float>& densities) try {
    // Checked before the copy, so a refused vector leaves the old densities and the validity as
    // they were.
    if (densities.size() < kNrOfChannels) {
        throw OstralException("Four densities are needed", Here("CVDensity"));
    }
    std::copy_n(densities.begin(), kNrOfChannels, mDensities.begin());
    mValid = true;
}
OPERATION_BOUNDARY("CVDensity")

float CVDensity::operator[](DensityFilterModeTYPE mode) const try {
    if (mode == DensityFilterModeMax) {
        return 0.0f;
    }
    // The cast relies on the channel modes having the same numbers as their channels. A mode that
    // is no channel is refused by the index check in `GetDensity`.
    return GetDensity(mode == DensityFilterModeAuto ? DensityCalculator::GetDensityFilter(*this)
                                                    : static_cast<CVDensFilterTYPE>(mode));
}
OPERATION_BOUNDARY("CVDensity")

}  // namespace Corvane::Ostral::Internals
