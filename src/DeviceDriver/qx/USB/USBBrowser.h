#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Utilities/Tools/SmartPointer.h"

namespace Corvane::DeviceDriver::qx::USB {

/// Tells which spectrophotometers are plugged in at this moment, without opening any. A failed search finds
/// none.
class USBBrowser {
public:
    /// The two product ids. No browser tells them apart.
    enum class DeviceTypes : std::int32_t { FirstProduct = 0, SecondProduct = 1 };

    static SmartPointer<USBBrowser> Instance();

    virtual ~USBBrowser() = default;

    /// The device indices as text, from "0" up.
    virtual std::list<std::string> GetDevices(DeviceTypes types) = 0;
    virtual bool IsAnyOrvixConnected() = 0;
};

}  // namespace Corvane::DeviceDriver::qx::USB
