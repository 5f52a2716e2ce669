#pragma once

#include "DeviceDriver/qx/Handles/RawHandle.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

/// The sensor's counts for each reading of a scan.
class RawScanHandle : public RawHandle {
public:
    explicit RawScanHandle(const SmartPointer<LowLevelDriver>& driver);

    void TriggerMeasurement() override;
    std::string Whoami() override { return "RawScan"; }
};

}  // namespace Corvane::DeviceDriver::Generic::Measurement
