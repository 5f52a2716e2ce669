/*
 * Declares the browser that answers from a fresh USB scan and keeps no state between queries.
 */
#pragma once

#include "DeviceDriver/qx/USB/USBBrowser.h"

namespace Corvane::DeviceDriver::qx::USB {

class USBBrowserImpl_OSX final : public USBBrowser {
public:
    std::list<std::string> GetDevices(DeviceTypes types) override;
    bool IsAnyOrvixConnected() override;
};

}  // namespace Corvane::DeviceDriver::qx::USB
