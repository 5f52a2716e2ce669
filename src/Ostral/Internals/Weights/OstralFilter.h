#pragma once

#include <cstddef>

#include "Ostral/CVMeasureConditions.h"
#include "Ostral/Internals/Weights/StandardFilter.h"
#include "Ostral/Internals/Weights/Weightfactors.h"
#include "Utilities/Exceptions/OperationBoundary.h"
#include "Utilities/Tools/SmartPointer.h"

namespace Corvane::Ostral::Internals {

/// Keeps the tristimulus weights of the conditions last handed in. It can be `constinit`. Not thread-safe.
class OstralFilter {
public:
    /// Builds new weights only for another illumination, observer or user-defined spectrum. When that
    /// throws, the previous ones stay in use.
    void SetMeasuringConditions(const CVMeasureConditions& conditions) {
        if (!mWeights.IsValid() || !mConditions.SharesWeightsWith(conditions)) [[unlikely]] {
            Rebuild(conditions);
        }
    }

    /// The 36 weights of an axis, valid until the conditions change. Throws `NullPointerException` before
    /// the first conditions, and `OstralException` for an axis above 2.
    const float* operator[](std::size_t axis) const try { return (*mWeights)[axis]; }
    OPERATION_BOUNDARY("OstralFilter", "operator []")

    /// The white point, with Y = 100; 0 before the first conditions.
    float GetFilterSum(std::size_t axis) const {
        return mWeights.IsValid() ? mWeights->GetFilterSum(axis) : 0.0f;
    }

    /// What takes a sum of weights to the scale of the white point. Exactly 1 except under "Emission".
    float GetWhiteScale() const { return mWeights.IsValid() ? mWeights->GetWhiteScale() : 1.0f; }

    // D65 and 2° before the first conditions.
    const CVIllumination& GetIllumination() const { return mConditions.GetIllumination(); }
    CVObserverTYPE GetObserver() const { return mConditions.GetObserver(); }

    /// The CIE's table; an empty one for a lamp outside 1 to 12. Throws `OstralException` for a type that
    /// has none.
    static StandardFilter GetIlluFilter(const CVIllumination& illumination);

    /// The CIE's colour-matching function at 1 nm; an empty table for an axis above 2. Throws
    /// `OstralException` for an undefined observer.
    static StandardFilter GetObserverFilter(CVObserverTYPE observer, std::size_t axis);

private:
    void Rebuild(const CVMeasureConditions& conditions);

    SmartPointer<const Weightfactors> mWeights;
    CVMeasureConditions mConditions;  // those that the weights were built from
};

}  // namespace Corvane::Ostral::Internals
