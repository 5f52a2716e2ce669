#pragma once

#include "DeviceDriver/Generic/Measurement/MeasurementHandle.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

/// Measures nothing. Its conditions are the instrument's own items, read and written at once.
class ServiceHandle : public MeasurementHandle {
public:
    explicit ServiceHandle(const SmartPointer<LowLevelDriver>& driver) : MeasurementHandle(driver) {}

    void Calibrate(bool /*dark*/) override {}

    /// Always throws `DataException`.
    void TriggerMeasurement() override;
    std::string Whoami() override { return "Service"; }

    /// Measure parameters can only be written all together, through `SetConditions`.
    void SetCondition(std::uint16_t id, const Property& value) override;
    void SetConditions(Properties conditions);

    /// Throws `DataException` for an id outside the catalogue.
    Property GetCondition(std::uint16_t id) const override;
};

}  // namespace Corvane::DeviceDriver::Generic::Measurement
