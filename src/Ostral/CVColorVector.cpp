/*
 * Implements the checked constructor, the arithmetic by component and the length of a color vector
 * over its fixed array of four floats.
 */
#include "Ostral/CVColorVector.h"

#include <algorithm>

#include "Ostral/Internals/Weights/LinAlg.h"
#include "Ostral/OstralException.h"

namespace Corvane::Ostral {

CVColorVector::CVColorVector(std::span<const float> components, const CVMeasureConditions& conditions) try
    : mMeasureConditions(conditions) {
    if (components.size() > kNrOfComponents) {
        throw OstralException("Too many values for a color vector", Here("CVColorVector"));
    }
    // Copies only what is given: with three values the fourth component keeps the 0 of its
    // initializer.
    std::copy(components.begin(), components.end(), mComponents.begin());
}
OPERATION_BOUNDARY("CVColorVector")

CVColorVector& CVColorVector::operator-=(const CVColorVector& other) {
    for (std::size_t i = 0; i < kNrOfComponents; ++i) {
        mComponents[i] -= other[i];
    }
    return *this;
}

CVColorVector& CVColorVector::operator*=(const CVColorVector& other) {
    for (std::size_t i = 0; i < kNrOfComponents; ++i) {
        // `v *= v` squares each component, because none is read again once it is written.
        mComponents[i] *= other[i];
    }
    return *this;
}

float CVColorVector::Length() const {
    return Internals::LinAlg::BetragV(mComponents.data(), kNrOfComponents);
}

}  // namespace Corvane::Ostral
