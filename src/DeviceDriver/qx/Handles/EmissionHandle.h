#pragma once

#include "DeviceDriver/Generic/Measurement/MeasurementHandle.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

/// The light that a display or a lamp gives off.
class EmissionHandle : public MeasurementHandle {
public:
    explicit EmissionHandle(const SmartPointer<LowLevelDriver>& driver) : MeasurementHandle(driver) {}

    /// With the instrument covered. A plain calibration serves only the current integration time and gain; an
    /// adaptive one serves any.
    void Calibrate(bool dark) override;
    void TriggerMeasurement() override;
    std::string Whoami() override { return std::string(DriverCalculation::kEmission); }

protected:
    /// The mean of a dark measurement with these conditions, which stay set.
    SensorData InternalDarkMeasurement(float time, std::int32_t gain, std::int32_t readings);

    /// A spot reading, in adaptive mode after `Optimize`.
    SensorData InternalMeasurement();

    /// Sets the integration time and gain that suit the light, from one or two test readings. Always true.
    bool Optimize();

private:
    void TakeBaseDarks();
};

}  // namespace Corvane::DeviceDriver::Generic::Measurement
