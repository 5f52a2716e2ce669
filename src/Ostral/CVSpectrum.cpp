/*
 * Builds a spectrum from a run of floats, with the length checked, copies its values out and tells
 * whether it holds anything above 0.
 */
#include "Ostral/CVSpectrum.h"

#include <algorithm>

#include "Ostral/OstralException.h"

namespace Corvane::Ostral {

CVSpectrum::CVSpectrum(std::span<const float> values) : CVSpectrum(values, {}) {}

CVSpectrum::CVSpectrum(std::span<const float> values, const CVMeasureConditions& conditions) try
    : mMeasureConditions(conditions) {
    if (values.size() < mValues.size()) {
        throw OstralException("Too few values for a spectrum", Here("CVSpectrum"));
    }
    // Surplus values are ignored: of 40 the first 36 are taken, while 35 have already been refused
    // above.
    std::copy_n(values.begin(), mValues.size(), mValues.begin());
}
OPERATION_BOUNDARY("CVSpectrum")

std::vector<float> CVSpectrum::GetValues() const try { return {mValues.begin(), mValues.end()}; }
OPERATION_BOUNDARY("CVSpectrum")

bool CVSpectrum::IsValid() const {
    // Comparisons with NaN are false, so NaN counts no more than zero or a negative value.
    return std::any_of(mValues.begin(), mValues.end(), [](float value) { return value > 0.0f; });
}

}  // namespace Corvane::Ostral
