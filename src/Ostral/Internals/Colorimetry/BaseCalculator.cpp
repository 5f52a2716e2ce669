/*
 * Holds the paper white in one process-wide pointer and divides spectra by it. The division and
 * IsPaperWhiteValid both go through FindValidPaperWhite, so an empty pointer, an empty sample and
 * an invalid spectrum all count as no paper white. psPaperWhite hands out the bare pointer without
 * these tests.
 */
#include "Ostral/Internals/Colorimetry/BaseCalculator.h"

#include <algorithm>
#include <functional>

#include "Utilities/Exceptions/OperationBoundary.h"
#include "Utilities/Tools/UntilUnload.h"

namespace Corvane::Ostral::Internals {
namespace {

SmartPointer<CVSample>& StoredSample() {
    return UntilUnload<SmartPointer<CVSample>>();
}

// The result points into the stored sample, so it must not be kept across a change of the paper
// white.
const CVSpectrum* FindValidPaperWhite() {
    const CVSpectrum* paper = StoredSample().IsValid() ? StoredSample()->FindSpectrum() : nullptr;
    return paper != nullptr && paper->IsValid() ? paper : nullptr;
}

}  // namespace

const SmartPointer<CVSample>& BaseCalculator::psPaperWhite() {
    return StoredSample();
}

void BaseCalculator::SetPaperWhitePointer(SmartPointer<CVSample> paperWhite) {
    StoredSample() = std::move(paperWhite);
}

const CVSample& BaseCalculator::GetPaperWhite() try { return *StoredSample(); }
OPERATION_BOUNDARY("BaseCalculator")

bool BaseCalculator::IsPaperWhiteValid(const CVMeasureConditions& /*conditions*/) {
    return FindValidPaperWhite() != nullptr;
}

bool BaseCalculator::GetSpecBasedToPapWhite(CVSpectrum& spectrum) {
    return GetSpecBasedToPapWhite(spectrum.GetMeasureConditions(), spectrum.Values().data());
}

bool BaseCalculator::GetSpecBasedToPapWhite(const CVMeasureConditions& /*conditions*/, float* values) {
    const CVSpectrum* paper = FindValidPaperWhite();
    if (paper == nullptr) {
        return false;
    }
    // Works in place, so a second call on the same values would divide twice.
    std::transform(values, values + kNrOfDataPoints, paper->Values().begin(), values, std::divides());
    return true;
}

}  // namespace Corvane::Ostral::Internals
