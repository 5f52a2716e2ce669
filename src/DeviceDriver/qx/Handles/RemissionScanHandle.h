#pragma once

#include "DeviceDriver/Generic/Measurement/MeasurementHandle.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

/// The reflectance of a strip, with a spectrum for each reading.
///
/// The lamp drifts while it warms up. So the calibration keeps a white for each reading of the first second,
/// and a scan pairs each of its readings with the white of the same moment.
class RemissionScanHandle : public MeasurementHandle {
public:
    explicit RemissionScanHandle(const SmartPointer<LowLevelDriver>& driver);

    /// With the instrument on its tile. In adaptive mode it chooses the integration time first.
    void Calibrate(bool dark) override;

    /// A failure leaves no result.
    void TriggerMeasurement() override;
    std::string Whoami() override { return "RemissionScan"; }

private:
    void ChooseIntegrationTime(float targetFactor, float shortestTime);
    void TakeWhites(float targetFactor);
    void SetReadingCountFor(float duration);
};

}  // namespace Corvane::DeviceDriver::Generic::Measurement
