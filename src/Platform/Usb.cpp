#include "Platform/Usb.h"

namespace Corvane::Platform {

const char* Describe(UsbStatus status) {
    switch (status) {
    case UsbStatus::Ok:
        return "no error";
    case UsbStatus::NotFound:
        return "not found";
    case UsbStatus::AccessDenied:
        return "access denied";
    case UsbStatus::Busy:
        return "device busy";
    case UsbStatus::Gone:
        return "device gone";
    case UsbStatus::TimedOut:
        return "timed out";
    case UsbStatus::Cancelled:
        return "cancelled";
    case UsbStatus::Other:
        break;
    }
    return "USB error";
}

}  // namespace Corvane::Platform
