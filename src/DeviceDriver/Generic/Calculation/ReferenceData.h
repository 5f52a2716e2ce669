#pragma once

#include "DeviceDriver/Generic/Calculation/SensorData.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

/// The unobstructed light source, by band, by which transmission samples are divided.
class ReferenceData : public BasicData {
public:
    /// Takes everything but the raw rows.
    ReferenceData& operator=(const SensorData& reading);
};

}  // namespace Corvane::DeviceDriver::Generic::Calculation
