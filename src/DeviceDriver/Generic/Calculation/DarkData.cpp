/*
 * Keeps the dark in use and computes a new one for another integration time from the two base
 * darks of a gain. The base darks must be stored before Interpolate can use them, and it only
 * reads them.
 */
#include "DeviceDriver/Generic/Calculation/DarkData.h"

#include <algorithm>

#include "DeviceDriver/Generic/Calculation/ErrorTexts.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

DarkData& DarkData::operator=(const SensorData& reading) try {
    InternalDarkData::operator=(reading);
    return *this;
}
OPERATION_BOUNDARY("DarkData")

void DarkData::SetBaseDark(const InternalDarkData& dark, bool highGain, bool secondElement) try {
    // The index is 1 for high gain, the reverse of EMISSION_GAIN_HIGH, which is 0.
    mBaseDarks[highGain ? 1 : 0][secondElement ? 1 : 0] = dark;
}
OPERATION_BOUNDARY("DarkData")

double DarkData::Divisor(bool highGain) const try {
    const auto& [first, second] = GetDataSet(highGain);
    const float span = second.GetIntegrationTime() - first.GetIntegrationTime();
    if (span == 0.0f) {
        throw CalculationException("Division by zero", Here("DarkData"));
    }
    return span;
}
OPERATION_BOUNDARY("DarkData")

void DarkData::Interpolate(std::int32_t gain, float time) try {
    const bool highGain = gain == EMISSION_GAIN_HIGH;
    const auto& [first, second] = GetDataSet(highGain);
    // With base times of 0.1 s and 0.5 s, a time of 0.3 s gives 0.5, so values of 10 and 30 become
    // 20.
    const Interpolator interpolator((time - first.GetIntegrationTime()) / Divisor(highGain));
    DataSet values = first.LoadData();
    // A longer second set is accepted and its surplus ignored.
    if (second.LoadData().size() < values.size()) {
        throw CalculationException(ErrorTexts::kDifferentSize, Here("DarkData"));
    }
    std::transform(values.begin(), values.end(), second.LoadData().begin(), values.begin(), interpolator);
    Reset(std::move(values), time, gain);
}
OPERATION_BOUNDARY("DarkData")

}  // namespace Corvane::DeviceDriver::Generic::Calculation
