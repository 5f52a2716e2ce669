#pragma once

#include <string>

#include "DeviceDriver/Generic/Calculation/SpectrumData.h"
#include "DeviceDriver/Generic/Configuration/Property.h"

namespace Corvane::DeviceDriver::Generic {

/// One measure mode of an open instrument, with conditions, a calibration and a result of its own. It takes
/// no lock by itself: callers bracket their calls with `LockHandle` and `UnlockHandle`.
class HighLevelDriver {
public:
    virtual ~HighLevelDriver() = default;

    /// Only transmission looks at the flag: true takes its dark, false its reference.
    virtual void Calibrate(bool dark) = 0;
    virtual void TriggerMeasurement() = 0;

    /// The spectra of the last measurement, until the next one.
    virtual const std::vector<SpectrumData>& GetMeasurementResult() const = 0;

    virtual void SetCondition(std::uint16_t id, const Property& value) = 0;
    virtual Property GetCondition(std::uint16_t id) const = 0;

    /// Takes the one lock that all handles in the process share. False when another thread keeps it for 10 s,
    /// and when the caller holds it already.
    [[nodiscard]] virtual bool LockHandle() = 0;

    /// Does nothing unless the calling thread holds the lock.
    virtual void UnlockHandle() = 0;

    /// The name of the mode.
    virtual std::string Whoami() = 0;
};

}  // namespace Corvane::DeviceDriver::Generic
