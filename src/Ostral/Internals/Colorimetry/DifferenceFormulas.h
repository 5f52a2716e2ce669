#pragma once

#include "Ostral/CVColorVector.h"

// The colour-difference formulas. They read the components only, never the conditions.

namespace Corvane::Ostral::Internals {

/// In place of a colour difference that cannot be calculated.
inline constexpr float kDeltaEFailure = 1e6f;

/// Over all four components.
float EuclideanDistance(const CVColorVector& reference, const CVColorVector& sample);

/// Friele, MacAdam and Chickering's second formula, on tristimulus values. Fails for a black reference.
float Fmc2Difference(const CVColorVector& reference, const CVColorVector& sample);

/// CMC l:c (ISO 105-J03), on CIELab values.
float CmcDifference(const CVColorVector& reference, const CVColorVector& sample, float l, float c);

// CIE94 (CIE 116) and CIEDE2000 (CIE 142), on CIELab values. They fail for a factor of 0.
float Cie94Difference(const CVColorVector& reference, const CVColorVector& sample, float kL, float kC,
                      float kH);
float Cie2000Difference(const CVColorVector& reference, const CVColorVector& sample, float kL, float kC,
                        float kH);

}  // namespace Corvane::Ostral::Internals
