#pragma once

#include "Platform/Usb.h"

namespace Corvane::Platform {

/// Each listing and each open device has a libusb context of its own. So a listing never depends on hot-plug
/// events having arrived, and with no device open libusb keeps no thread and no file descriptor.
class LibusbBus final : public UsbBus {
public:
    UsbResult<std::vector<UsbDeviceInfo>> List(std::uint16_t vendorId, std::uint16_t productId) override;
    UsbResult<std::unique_ptr<UsbDevice>> Open(const UsbDeviceInfo& info) override;
};

}  // namespace Corvane::Platform
