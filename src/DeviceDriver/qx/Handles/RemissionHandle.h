#pragma once

#include "DeviceDriver/Generic/Measurement/MeasurementHandle.h"
#include "Utilities/Tools/DateTime.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

/// The reflectance of a spot. Its calibration is kept in the instrument's usage log, and so outlives the
/// handle, unless the instrument's table keeps the log from being written back.
class RemissionHandle : public MeasurementHandle {
public:
    /// Takes up the stored calibration, if there is a usable one in a log that is written back.
    explicit RemissionHandle(const SmartPointer<LowLevelDriver>& driver);

    /// With the instrument on its tile. In adaptive mode a white that is off its target level, or unusable,
    /// is taken again with a better integration time.
    void Calibrate(bool dark) override;
    void TriggerMeasurement() override;
    std::string Whoami() override { return std::string(DriverCalculation::kRemission); }

    /// Rebuilds dark and white from the usage log, and takes on their integration time and gain.
    void PrepareStoredWhiteData();

private:
    struct TileReadings {
        SensorData::RawRow dark;
        SensorData white;
    };

    TileReadings ReadTile();
    bool TryWhite(SensorData& white);
    TileReadings CalibrateWithNewTime();
    void StoreCalibration(const TileReadings& tile);
    void CoolDownIfJustUsed(std::uint32_t milliseconds) const;

    Corvane::Utilities::Tools::DateTime mLastMeasurementTime;
};

}  // namespace Corvane::DeviceDriver::Generic::Measurement
