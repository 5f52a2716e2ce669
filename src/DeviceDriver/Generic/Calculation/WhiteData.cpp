#include "DeviceDriver/Generic/Calculation/WhiteData.h"

#include <algorithm>
#include <functional>

#include "DeviceDriver/Generic/Calculation/ErrorTexts.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

WhiteData& WhiteData::operator=(const SensorData& reading) try {
    BasicData::operator=(reading);
    return *this;
}
OPERATION_BOUNDARY("WhiteData")

void WhiteData::CalculateCorrection(const std::vector<float>& referenceWhite) try {
    if (!DataIsValid()) {
        throw DataException("Invalid white data", Here("WhiteData"));
    }
    const auto fits = [&](const DataSet& set) { return set.size() == referenceWhite.size(); };
    if (!std::all_of(mDataSets.begin(), mDataSets.end(), fits)) {
        throw CalculationException(ErrorTexts::kNoWhiteCorrection, Here("WhiteData"));
    }
    for (DataSet& set : mDataSets) {
        if (std::find(set.begin(), set.end(), 0.0f) != set.end()) {
            throw CalculationException("Unable to calculate white correction (division by zero)",
                                       Here("WhiteData"));
        }
        std::transform(referenceWhite.begin(), referenceWhite.end(), set.begin(), set.begin(),
                       std::divides());
    }
}
OPERATION_BOUNDARY("WhiteData")

}  // namespace Corvane::DeviceDriver::Generic::Calculation
