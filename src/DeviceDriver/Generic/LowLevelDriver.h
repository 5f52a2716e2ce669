#pragma once

#include <vector>

#include "DeviceDriver/Generic/Calculation/SensorData.h"
#include "DeviceDriver/Generic/Configuration/Properties.h"
#include "DeviceDriver/Generic/EventListener.h"
#include "Utilities/Tools/SmartPointer.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
class PontaroLog;
}  // namespace Corvane::DeviceDriver::qx::LowLevel

namespace Corvane::DeviceDriver::Generic {

/// One opened spectrophotometer. Its settings, calibration constants, usage counters and triggers are all
/// properties. It takes no lock, so callers must take turns. A failed transfer is an `IOException`.
class LowLevelDriver {
public:
    /// Opens the instrument, reads its EEPROM and brings it to high power; a failure leaves it closed. The
    /// listener, which may be null, hears of the button and of an unplug on another thread.
    static SmartPointer<LowLevelDriver> Instance(EventListener* listener, int deviceIndex);

    /// Writes the usage log back if it can, and closes the instrument.
    virtual ~LowLevelDriver() = default;

    /// Once this returns, that listener is not running and is not called again.
    virtual void RemoveListener(EventListener* listener) = 0;

    /// Stores the conditions as `StoreData` does, measures, and counts the measurement in the usage log. A
    /// spot gives one element with a raw row for each reading; a scan gives one element for each reading,
    /// and may give none.
    virtual std::vector<Calculation::SensorData> ExecuteMeasurement(Properties& conditions) = 0;

    /// The usage log, which lives as long as the driver. A write-back that is due happens first if allowed,
    /// and never while the caller works on the log: to store items that belong together, fetch it once and
    /// use `PontaroLog::SetItems`.
    virtual qx::LowLevel::PontaroLog& GetLogData(bool allowWriteBack) = 0;

    /// Whether the usage log can be written back at all: only where the instrument's allocation table puts
    /// it just where it would land.
    virtual bool CanStoreLog() const = 0;

    /// Gives the container's entries their current values, and returns it. Device information and measure
    /// parameters come from the instrument, each as a whole group. An empty container named
    /// "CalibrationData", "LogData", "EATData" or "PhysicalConditions" receives that whole set.
    virtual Properties& LoadData(Properties& container) const = 0;

    /// Stores log and calibration items, the latter in memory only; sends the measure parameters; then runs
    /// the first of `DeviceReset`, `CPLDVector` and `FirmwareDownload` that is present. The container changes
    /// in one way only: an `EEPROMWriteThrough` of 1 that is acted on becomes 0.
    virtual void StoreData(Properties& container) = 0;
};

}  // namespace Corvane::DeviceDriver::Generic
