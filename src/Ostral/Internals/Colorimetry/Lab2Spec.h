#pragma once

#include "Ostral/CVColorVector.h"
#include "Ostral/CVSpectrum.h"

namespace Corvane::Ostral::Internals {

/// Finds one of the many reflectance spectra of a colour, by greedy descent in XYZ, a band at a time.
class Lab2Spec {
public:
    /// True when the colour difference (CIE94, else ΔE*ab) fell below the tolerance within `maxIterations`
    /// steps. Either way `spectrum` receives the last candidate, with values from 0 to 1 and the conditions
    /// of `lab`.
    static bool GetSpectrum(const CVColorVector& lab, CVSpectrum& spectrum, double tolerance, bool useCie94,
                            int maxIterations);
};

}  // namespace Corvane::Ostral::Internals
