#pragma once

#include "DeviceDriver/Generic/Calculation/BasicData.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

class SensorData;

/// A finished result. It normally has one set: a value for each band or, in the raw modes, for each pixel.
class SpectrumData : public BasicData {
public:
    SpectrumData() = default;

    /// One set.
    explicit SpectrumData(DataSet values, float integrationTime = 0.0f,
                          std::int32_t gain = EMISSION_GAIN_HIGH);

    /// Takes everything but the raw rows.
    SpectrumData& operator=(const SensorData& reading);
};

}  // namespace Corvane::DeviceDriver::Generic::Calculation

namespace Corvane::DeviceDriver {
using Generic::Calculation::SpectrumData;
}  // namespace Corvane::DeviceDriver
