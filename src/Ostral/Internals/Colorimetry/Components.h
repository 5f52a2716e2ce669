#pragma once

#include <array>
#include <cmath>

#include "Ostral/CVColorVector.h"
#include "Ostral/Internals/Weights/OstralFilter.h"

// The bare arithmetic of a colour's three components, which the calculator's sources share.

namespace Corvane::Ostral::Internals {

using Components = std::array<float, 3>;

inline Components ComponentsOf(const CVColorVector& vector) {
    return {vector[0], vector[1], vector[2]};
}

/// Leaves the fourth component.
inline void Store(CVColorVector& vector, const Components& components) {
    vector[0] = components[0];
    vector[1] = components[1];
    vector[2] = components[2];
}

inline void Store(CVColorVector& vector, const Components& components,
                  const CVMeasureConditions& conditions) {
    Store(vector, components);
    vector.SetMeasureConditions(conditions);
}

inline bool IsFinite(const Components& components) {
    return std::isfinite(components[0]) && std::isfinite(components[1]) && std::isfinite(components[2]);
}

template <typename Real>
constexpr Real Square(Real value) {
    return value * value;
}

/// The distance from the lightness axis.
inline float Chroma(const CVColorVector& lab) {
    return std::sqrt(Square(lab[2]) + Square(lab[1]));
}

/// In degrees, in (0, 360]; 360 for a neutral colour.
float Hue(const CVColorVector& lab);

/// ΔL, ΔC and ΔH of the first minus the second.
Components PolarDelta(const CVColorVector& first, const CVColorVector& second);

/// X, Y and Z of 36 values.
Components Tristimulus(const OstralFilter& weights, const float* values);

/// CIE 1976 L*, a* and b*. L* is negative where Y is.
Components LabFromXYZ(const Components& xyz, const OstralFilter& weights);

/// The inverse of `LabFromXYZ`.
Components XYZFromLab(const Components& lab, const OstralFilter& weights);

}  // namespace Corvane::Ostral::Internals
