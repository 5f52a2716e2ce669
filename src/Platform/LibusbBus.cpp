/*
 * Finds USB devices through libusb and opens one of them. List and Open each start a fresh context
 * and walk a fresh device list, so what passes between them is a plain UsbDeviceInfo and no libusb
 * pointer. Open looks the device up again by that info, then hands its context and handle on to a
 * LibusbDevice, which claims the interface.
 */
#include "Platform/LibusbBus.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "Platform/LibusbDevice.h"

namespace Corvane::Platform {
namespace {

/// Null on a machine without a USB subsystem.
LibusbContext NewContext() {
    libusb_context* context = nullptr;
    return LibusbContext(libusb_init(&context) == LIBUSB_SUCCESS ? context : nullptr);
}

class DeviceList {
public:
    explicit DeviceList(libusb_context& context) : mCount(libusb_get_device_list(&context, &mDevices)) {}
    // The 1 drops the list's reference to each device. An open handle holds its own, so it can
    // outlive the list.
    ~DeviceList() { libusb_free_device_list(mDevices, 1); }

    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;

    UsbStatus Status() const { return StatusOf(static_cast<int>(mCount)); }
    std::span<libusb_device*> Devices() const {
        // A negative count is an error code, and gives an empty span.
        return {mDevices, static_cast<std::size_t>(std::max<ssize_t>(mCount, 0))};
    }

private:
    // Has to stand before mCount: members are initialised in this order, and the call that yields
    // mCount fills this pointer, which `nullptr` would otherwise overwrite.
    libusb_device** mDevices = nullptr;
    ssize_t mCount;
};

UsbDeviceInfo InfoOf(libusb_device* device) {
    libusb_device_descriptor descriptor{};
    libusb_get_device_descriptor(device, &descriptor);

    constexpr int kMaxHubDepth = 7;
    std::array<std::uint8_t, kMaxHubDepth> ports{};
    // An error code counts as depth 0, so the port path stays empty.
    const int depth = std::max(libusb_get_port_numbers(device, ports.data(), kMaxHubDepth), 0);

    return {.vendorId = descriptor.idVendor,
            .productId = descriptor.idProduct,
            .bus = libusb_get_bus_number(device),
            .ports = {ports.begin(), ports.begin() + depth},
            .address = libusb_get_device_address(device)};
}

UsbResult<LibusbHandle> OpenHandle(libusb_context& context, const UsbDeviceInfo& info) {
    const DeviceList list(context);
    for (libusb_device* device : list.Devices()) {
        if (InfoOf(device) == info) {
            libusb_device_handle* handle = nullptr;
            const int code = libusb_open(device, &handle);
            return {StatusOf(code), LibusbHandle(handle)};
        }
    }
    return {UsbStatus::NotFound};
}

}  // namespace

UsbResult<std::vector<UsbDeviceInfo>> LibusbBus::List(std::uint16_t vendorId, std::uint16_t productId) {
    const LibusbContext context = NewContext();
    if (!context) {
        return {};
    }
    const DeviceList list(*context);
    std::vector<UsbDeviceInfo> matches;
    for (libusb_device* device : list.Devices()) {
        UsbDeviceInfo info = InfoOf(device);
        if (info.vendorId == vendorId && info.productId == productId) {
            matches.push_back(std::move(info));
        }
    }
    // Makes the order independent of libusb's: bus first, then port path, so ports {1, 2} come
    // before {1, 10}.
    std::sort(matches.begin(), matches.end(), [](const UsbDeviceInfo& a, const UsbDeviceInfo& b) {
        return std::tie(a.bus, a.ports, a.address) < std::tie(b.bus, b.ports, b.address);
    });
    return {list.Status(), std::move(matches)};
}

UsbResult<std::unique_ptr<UsbDevice>> LibusbBus::Open(const UsbDeviceInfo& info) {
    LibusbContext context = NewContext();
    if (!context) {
        return {UsbStatus::NotFound};
    }
    // Declared after the context, so on an early return the handle is closed first, as libusb
    // requires.
    auto handle = OpenHandle(*context, info);
    if (!handle.Ok()) {
        return {handle.status};
    }
    auto device = std::make_unique<LibusbDevice>(std::move(context), std::move(handle.value));
    if (const UsbStatus status = device->Claim(); status != UsbStatus::Ok) {
        return {status};
    }
    return {UsbStatus::Ok, std::move(device)};
}

}  // namespace Corvane::Platform
