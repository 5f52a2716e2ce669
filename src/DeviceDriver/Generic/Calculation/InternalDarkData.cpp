/*
 * Stores a dark reading and judges by its raw level whether the sensor really was in the dark.
 */
#include "DeviceDriver/Generic/Calculation/InternalDarkData.h"

#include "Platform/SaturatingCast.h"
#include "Utilities/Exceptions/OperationBoundary.h"

namespace Corvane::DeviceDriver::Generic::Calculation {
namespace {

constexpr float kMaxDarkCountsPerSecond = 900.0f;
constexpr std::int64_t kHighGainAllowance = 10;

}  // namespace

InternalDarkData& InternalDarkData::operator=(const SensorData& reading) try {
    BasicData::operator=(reading);
    return *this;
}
OPERATION_BOUNDARY("InternalDarkData")

bool InternalDarkData::DataIsValid(std::int32_t offset) const {
    const std::int64_t darkCurrent =
        SaturatingCast<std::int32_t>(GetIntegrationTime() * kMaxDarkCountsPerSecond);
    // An offset of 300 and a time of 0.5 s allow 300 + 450 = 750 counts, or 7500 at high gain. 64
    // bits keep the sum and the product from overflowing.
    const std::int64_t limit = (offset + darkCurrent) * (HasHighGain() ? kHighGainAllowance : 1);
    return DataIsValid() && mHighestSensorValue < limit;
}

}  // namespace Corvane::DeviceDriver::Generic::Calculation
