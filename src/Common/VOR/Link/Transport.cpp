/*
 * Finds a USB device by its vendor and product ids, opens it and holds it in one process-wide
 * pointer, through which commands are sent. The ids have to be set before `IOInit_M`, which lists
 * the matching devices, picks one by index and opens it, printing the reason when a step fails.
 * `IOSendGetData_M` works only between that call and `IOClose_M`. The operations after it in the
 * file are fixed answers that touch neither the pointer nor their arguments.
 */
#include "Common/VOR/Link/Transport.h"

#include <cstdio>
#include <utility>

#include "Platform/Services.h"

namespace Corvane::VOR {
namespace {

using Platform::UsbDeviceInfo;
using Platform::UsbStatus;
using Device = std::unique_ptr<Platform::UsbDevice>;

constexpr int kOpenAttempts = 5;
constexpr std::chrono::seconds kBusyPause{1};

// Both ids start outside the 16-bit range, which `ListMatchingDevices` treats as not set.
constinit std::int32_t gVendorID = -1;
constinit std::int32_t gProductID = -1;

// Owns the device. A smart pointer would be destroyed at exit before the last close could use it.
constinit Platform::UsbDevice* gVorDev = nullptr;

// The range check has to come before the casts, which would wrap: 70000 would become 4464 and
// could match some other device. Ids out of range give a default result without asking the bus.
Platform::UsbResult<std::vector<UsbDeviceInfo>> ListMatchingDevices() {
    if (!std::in_range<std::uint16_t>(gVendorID) || !std::in_range<std::uint16_t>(gProductID)) {
        return {};
    }
    return Platform::TheUsbBus().List(static_cast<std::uint16_t>(gVendorID),
                                      static_cast<std::uint16_t>(gProductID));
}

/// The other lines give only a code, which tells a user nothing.
void PrintReason(UsbStatus status) {
    const char* hint = "";
    if (status == UsbStatus::AccessDenied) {
        hint = " (is the udev rule installed?)";
    } else if (status == UsbStatus::Busy) {
        hint = " (another process holds it)";
    }
    std::printf("unable to open the colorimeter: %s%s\n", Platform::Describe(status), hint);
}

/// Null after a failure.
Device OpenPatiently(const UsbDeviceInfo& info) {
    std::printf("found my device (vendor = %d, product = %d)\n", info.vendorId, info.productId);
    // Only a busy device is tried again. The pause follows each busy attempt, the last one too, so
    // five of them take about 5 s before the failure is reported.
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        auto opened = Platform::TheUsbBus().Open(info);
        if (opened.Ok()) {
            std::printf("MacUSBOpenDevice: %x (vendor = %d, product = %d)\n", info.address, info.vendorId,
                        info.productId);
            // `value` is a member, so returning it does not move it implicitly, and an owning
            // pointer cannot be copied.
            return std::move(opened.value);
        }
        if (opened.status != UsbStatus::Busy) {
            std::printf("unable to open device (A): %x\n", ResultOf(opened.status));
            PrintReason(opened.status);
            return nullptr;
        }
        std::printf("sleeping %x\n", VORERR_USB_BUSY);
        Platform::TheClock().SleepFor(kBusyPause);
    }
    std::printf("MacUSBOpenDevice: unable to open device (B): %x\n", VORERR_USB_BUSY);
    PrintReason(UsbStatus::Busy);
    return nullptr;
}

/// Null after a failure.
Device OpenMatchingDevice(std::int16_t index) {
    const auto devices = ListMatchingDevices();
    if (!devices.Ok()) {
        std::printf("Can't create a USB Service iterator(%08x)\n", ResultOf(devices.status));
        PrintReason(devices.status);
        return nullptr;
    }
    // Only the listing has succeeded at this point; no device is open yet.
    std::printf("MacUSBOpen succeeded\n");
    // The index is signed, so a negative one must be refused before it serves as a subscript. An
    // empty list refuses every index.
    if (index < 0 || index >= std::ssize(devices.value)) {
        std::printf("unable to create a plugin (%08x)\n", VORERR_USB_NOT_FOUND);
        return nullptr;
    }
    return OpenPatiently(devices.value[index]);
}

}  // namespace

void vorSetVendorProduct(std::int32_t vendor, std::int32_t product) {
    gVendorID = vendor;
    gProductID = product;
}

Result RequireAllClosed(const CALDATA_BLOCK& calData) {
    return calData.gCalHeader.gCommStatus == statusOPEN || gVorDev != nullptr ? VORERR_ALREADY_OPEN
                                                                              : VOR_SUCCESS;
}

Result IOInit_M(CALDATA_BLOCK& /*CalData*/, std::int16_t portNum) {
    if (gVorDev != nullptr) {
        return VORERR_ALREADY_OPEN;
    }
    // `release` passes ownership to the raw global, or null after a failure. Without the check
    // above, a second open would overwrite the pointer and leak the live device.
    gVorDev = OpenMatchingDevice(portNum).release();
    return gVorDev != nullptr ? VOR_SUCCESS : VORERR_FAILED;
}

Result IOClose_M(CALDATA_BLOCK& /*CalData*/) {
    // The global is already null when the device is destroyed at the end of this scope. With
    // nothing open, this has no effect and still succeeds.
    const Device closing(std::exchange(gVorDev, nullptr));
    return VOR_SUCCESS;
}

Result IOSendGetData_M(CALDATA_BLOCK& /*CalData*/, std::span<const std::uint8_t> command, Reply& reply) {
    return gVorDev != nullptr ? kiSendGetUSBData(*gVorDev, command, reply) : VORERR_NOT_OPEN;
}

Result IOSendData_M(CALDATA_BLOCK& /*CalData*/, std::span<const std::uint8_t> /*command*/) {
    return VORERR_FAILED;
}

Result IOClearBuffer_M(CALDATA_BLOCK& /*CalData*/, Reply& /*discarded*/) {
    return VORERR_FAILED;
}

Result IOInitExisting_M(CALDATA_BLOCK& /*CalData*/, PortHandle /*hPort*/) {
    return VORERR_FAILED;
}

Result IOCloseExisting_M(CALDATA_BLOCK& /*CalData*/) {
    return VORERR_FAILED;
}

PortHandle IOReturnHandle_M(CALDATA_BLOCK& /*CalData*/) {
    return nullptr;
}

void IOSetCommDebug_M(CALDATA_BLOCK& /*CalData*/, bool /*bLog*/) {}

void IOSendSerialHeader_M(CALDATA_BLOCK& /*CalData*/, bool /*bSend*/) {}

}  // namespace Corvane::VOR
