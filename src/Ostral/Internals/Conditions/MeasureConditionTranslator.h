#pragma once

#include <string>
#include <string_view>

#include "Ostral/ConditionTypes.h"
#include "Ostral/Internals/Conditions/CVIllumination.h"

namespace Corvane::Ostral::Internals {

/// Between the texts of the measure conditions and their values.
class MeasureConditionTranslator {
public:
    // Each accepts "Undefined", and throws `OstralException` for a text that names no value.
    static CVObserverTYPE GetObserver(std::string_view text);
    static CVWhiteBaseTYPE GetWhiteBase(std::string_view text);
    static CVDensityStdTYPE GetDensityStandard(std::string_view text);
    static DensityFilterModeTYPE GetDensityFilterMode(std::string_view text);
    static CVPhysicalFilterTYPE GetPhysicalFilter(std::string_view text);
    static VectorKind GetRelativeOrAbsoluteVector(std::string_view text);
    static ColorSpace GetColorSpace(std::string_view text);
    static DeltaEFormula GetDeltaEFormula(std::string_view text);

    /// Also reads "F" with a lamp from 1 to 12, and "Dxx, Temperature:" with 2000 to 32767 K. Where that
    /// number is missing or exceeds 16 bits, throws `InvalidArgumentException` or `OutOfRangeException`.
    static CVIllumination GetIllumination(std::string_view text);

    // "Undefined" for any value without a text.
    static std::string ToString(const CVIllumination& illumination);
    static std::string ToString(CVObserverTYPE observer);
    static std::string ToString(CVWhiteBaseTYPE whiteBase);
    static std::string ToString(CVDensityStdTYPE standard);
    static std::string ToString(DensityFilterModeTYPE mode);
    static std::string ToString(CVPhysicalFilterTYPE filter);
    static std::string ToString(VectorKind kind);
    static std::string ToString(ColorSpace space);
    static std::string ToString(DeltaEFormula formula);
};

}  // namespace Corvane::Ostral::Internals
