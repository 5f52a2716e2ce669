#pragma once

#include "Ostral/CVSpectrum.h"
#include "Ostral/Internals/CVSample.h"
#include "Utilities/Tools/SmartPointer.h"

namespace Corvane::Ostral::Internals {

/// The paper white: the reflectance of the unprinted substrate, to which colours and densities can be
/// related. There is one for the whole process, whatever the measure conditions. Not thread-safe.
class BaseCalculator {
public:
    BaseCalculator() = delete;

    /// Empty until a paper white is stored.
    static const SmartPointer<CVSample>& psPaperWhite();

    /// The sample's first spectrum becomes the paper white, whatever its values. An empty pointer clears it.
    static void SetPaperWhitePointer(SmartPointer<CVSample> paperWhite);

    /// Valid until the paper white is replaced. Throws `NullPointerException` when none is stored.
    static const CVSample& GetPaperWhite();

    /// Whether a spectrum with a value above 0 is stored.
    static bool IsPaperWhiteValid(const CVMeasureConditions& conditions);

    // These divide 36 values by the paper white, or return false and leave them when it is not valid. Where
    // the paper is 0 the quotient is infinite or NaN, which the caller has to check.
    static bool GetSpecBasedToPapWhite(CVSpectrum& spectrum);
    static bool GetSpecBasedToPapWhite(const CVMeasureConditions& conditions, float* values);
};

}  // namespace Corvane::Ostral::Internals
