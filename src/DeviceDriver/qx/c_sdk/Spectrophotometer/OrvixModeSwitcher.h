#pragma once

#include "DeviceDriver/qx/Orvix.h"

namespace Corvane::DeviceDriver::qx {

/// Makes a mode current for as long as it lives. The proxy's state for each mode follows the driver's mode.
class [[nodiscard]] OrvixModeSwitcher {
public:
    OrvixModeSwitcher(Orvix& driver, Orvix::MeasureModeType mode)
        : mDriver(driver), mSavedMode(driver.GetMode()) {
        mDriver.Activate(mode);
    }
    ~OrvixModeSwitcher() { mDriver.Activate(mSavedMode); }

    OrvixModeSwitcher(const OrvixModeSwitcher&) = delete;
    OrvixModeSwitcher& operator=(const OrvixModeSwitcher&) = delete;

private:
    Orvix& mDriver;
    const Orvix::MeasureModeType mSavedMode;
};

}  // namespace Corvane::DeviceDriver::qx
