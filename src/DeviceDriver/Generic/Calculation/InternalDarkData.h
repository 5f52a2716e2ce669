#pragma once

#include "DeviceDriver/Generic/Calculation/SensorData.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

/// The sensor's linearised signal without light, by pixel, and the raw level that tells whether it was dark.
class InternalDarkData : public BasicData {
public:
    /// Takes everything but the raw rows, and keeps the level.
    InternalDarkData& operator=(const SensorData& reading);

    void SetHighestSensorValue(std::int32_t value) { mHighestSensorValue = value; }

    using BasicData::DataIsValid;

    /// Whether there is data, and its level is below what the offset and the dark current can explain.
    bool DataIsValid(std::int32_t offset) const;

private:
    static constexpr std::int32_t kNeverMeasured = 100000;

    std::int32_t mHighestSensorValue = kNeverMeasured;
};

}  // namespace Corvane::DeviceDriver::Generic::Calculation
