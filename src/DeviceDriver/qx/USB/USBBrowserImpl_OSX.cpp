/*
 * Finds attached spectrophotometers by scanning USB afresh on each query and numbering the devices
 * counted from 0.
 */
#include "DeviceDriver/qx/USB/USBBrowserImpl_OSX.h"

#include "DeviceDriver/qx/LowLevel/Protocol/UsbTransport.h"
#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Tools/LexicalCast.h"

namespace Corvane::DeviceDriver::qx::USB {

SmartPointer<USBBrowser> USBBrowser::Instance() try { return std::make_shared<USBBrowserImpl_OSX>(); }
OPERATION_BOUNDARY("USBBrowser")

std::list<std::string> USBBrowserImpl_OSX::GetDevices(DeviceTypes /*types*/) try {
    std::int16_t count = 0;
    UsbScan(count);
    std::list<std::string> devices;
    for (int index = 0; index < count; ++index) {
        devices.push_back(lexical_cast<std::string>(index));
    }
    return devices;
} catch (...) {
    // An ending thread has to go on unwinding, so only other failures become an empty list.
    RethrowIfThreadIsEnding();
    return {};
}

bool USBBrowserImpl_OSX::IsAnyOrvixConnected() {
    // The type is ignored, so the second search, made only if the first finds nothing, is a repeat
    // scan.
    return !GetDevices(DeviceTypes::FirstProduct).empty() || !GetDevices(DeviceTypes::SecondProduct).empty();
}

}  // namespace Corvane::DeviceDriver::qx::USB
