#pragma once

#include "DeviceDriver/qx/Handles/AmbientLightHandle.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

/// Ambient light in a series of short readings, with a spectrum for each, in which flashes can be found.
class AmbientLightScanHandle : public AmbientLightHandle {
public:
    explicit AmbientLightScanHandle(const SmartPointer<LowLevelDriver>& driver);

    /// Takes no test reading, not even in adaptive mode. A failure leaves no result.
    void TriggerMeasurement() override;
    std::string Whoami() override { return "AmbientLightScan"; }
};

}  // namespace Corvane::DeviceDriver::Generic::Measurement
