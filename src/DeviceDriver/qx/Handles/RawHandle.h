#pragma once

#include "DeviceDriver/Generic/Measurement/MeasurementHandle.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

/// The sensor's counts as they are: for each reading a "spectrum" with a value for each pixel.
class RawHandle : public MeasurementHandle {
public:
    explicit RawHandle(const SmartPointer<LowLevelDriver>& driver);

    void Calibrate(bool /*dark*/) override {}
    void TriggerMeasurement() override;
    std::string Whoami() override { return "Raw"; }
};

}  // namespace Corvane::DeviceDriver::Generic::Measurement
