/*
 * Keeps a sample's spectra in order of arrival. Both ways of adding append, while reading and
 * comparing look only at the front, so the first spectrum settles the value.
 */
#include "Ostral/Internals/CVSample.h"

#include "Platform/SaturatingCast.h"
#include "Utilities/Exceptions/OperationBoundary.h"

namespace Corvane::Ostral::Internals {

void CVSample::SetSpectrum(const CVSpectrum& spectrum) try { mSpectra.push_back(spectrum); }
OPERATION_BOUNDARY("CVSample")

bool CVSample::GetSpectrum(const CVMeasureConditions& /*conditions*/, CVSpectrum& spectrum) const {
    if (mSpectra.empty()) {
        return false;
    }
    spectrum = mSpectra.front();
    return true;
}

std::int16_t CVSample::AddSample(const CVSample& other) try {
    // By index and with the count taken first, since the other sample may be this one.
    const std::size_t count = other.mSpectra.size();
    for (std::size_t i = 0; i < count; ++i) {
        // push_back accepts an element of its own vector, even when it has to reallocate.
        mSpectra.push_back(other.mSpectra[i]);
    }
    // The count stops at 32767 instead of wrapping to a negative number.
    return SaturatingCast<std::int16_t>(mSpectra.size());
}
OPERATION_BOUNDARY("CVSample")

bool CVSample::operator==(const CVSample& other) const {
    if (mSpectra.empty() || other.mSpectra.empty()) {
        return mSpectra.empty() && other.mSpectra.empty();
    }
    return mSpectra.front() == other.mSpectra.front();
}

}  // namespace Corvane::Ostral::Internals
