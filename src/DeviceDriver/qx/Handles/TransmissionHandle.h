#pragma once

#include "DeviceDriver/qx/Handles/EmissionHandle.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

/// The share of a light source that passes through a sample.
class TransmissionHandle : public EmissionHandle {
public:
    using EmissionHandle::EmissionHandle;

    /// First with true and the instrument covered, then with false on the bare light source.
    void Calibrate(bool dark) override;

    /// Never adapts: a sample has to have the reference's integration time and gain.
    void TriggerMeasurement() override;
    std::string Whoami() override { return std::string(DriverCalculation::kTransmission); }
};

}  // namespace Corvane::DeviceDriver::Generic::Measurement
