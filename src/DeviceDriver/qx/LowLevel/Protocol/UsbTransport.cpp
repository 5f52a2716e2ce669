#include "DeviceDriver/qx/LowLevel/Protocol/UsbTransport.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <utility>

#include "DeviceDriver/qx/LowLevel/Protocol/PontaroProtocol.h"
#include "DeviceDriver/qx/LowLevel/Protocol/UsbSemaphore.h"
#include "Platform/SaturatingCast.h"
#include "Platform/Services.h"

namespace {

using namespace Corvane::DeviceDriver::qx::LowLevel;
using namespace Corvane::Platform;

constexpr std::uint16_t kFirstProductId = 0x2000;
constexpr std::uint16_t kSecondProductId = 0x2001;
constexpr std::int16_t kCountMode = 128;
constexpr std::uint8_t kVendorRequest = 0x40;

/// The open devices. Its pointers own them, but it has no destructor: instruments are still closed during
/// exit.
struct DeviceTable {
    std::mutex mutex;
    std::array<UsbDevice*, kUsbDeviceSlots> slots{};  // guarded by mutex
};

DeviceTable& TheDevices() {
    static constinit DeviceTable table;
    return table;
}

bool HasSlot(std::int16_t index) {
    return index >= 0 && index < kUsbDeviceSlots;
}

UsbDevice* DeviceAt(std::int16_t index) {
    const std::scoped_lock lock(TheDevices().mutex);
    return HasSlot(index) ? TheDevices().slots[index] : nullptr;
}

int WithDevice(std::int16_t index, auto action) {
    UsbDevice* const device = DeviceAt(index);
    return device != nullptr ? action(*device) : UsbFailed("Device not open\n");
}

std::uint8_t EndpointOf(std::int16_t pipe) {
    switch (pipe) {
    case PIPE_DATA_IN:
        return 0x82;
    case PIPE_DATA_OUT:
        return 0x03;
    case PIPE_BUTTON_IN:
        return 0x84;
    default:
        return 0x00;
    }
}

int CountDevices(std::uint16_t productId) {
    return std::max(FindUsbDevice(kCountMode, productId), 0);
}

int NoDeviceFound(std::uint16_t productId) {
    return UsbFailed("No device found vendor=0x%08x, product=0x%08x", kUsbVendorId, productId);
}

int UnableToOpen(UsbStatus reason) {
    return UsbFailed("unable to open interface: %s\n", Describe(reason));
}

int ExpectWhole(const UsbTransferResult& result, std::size_t size, const char* failure) {
    return result.Ok() && result.value == size ? UsbSucceeded() : UsbFailed("%s", failure);
}

}  // namespace

int UsbInitialize() {
    static constinit std::atomic<bool> isInitialized = false;
    if (!isInitialized.exchange(true)) {
        CreateSemaphore(kTransportSemaphore);
    }
    return 0;
}

int FindUsbDevice(std::int16_t index, std::uint16_t productId, UsbDeviceInfo* found) {
    const auto devices = TheUsbBus().List(kUsbVendorId, productId);
    if (!devices.Ok()) {
        return UsbFailed("Can't create a USB Service iterator(%s)\n", Describe(devices.status));
    }
    const int count = Corvane::SaturatingCast<std::int16_t>(devices.value.size());
    if (index >= kCountMode) {
        UsbSucceeded();
        return count;
    }
    const int position = index - (productId == kSecondProductId ? CountDevices(kFirstProductId) : 0);
    if (!HasSlot(index) || position < 0 || position >= count) {
        return NoDeviceFound(productId);
    }
    if (found != nullptr) {
        *found = devices.value[position];
    }
    return UsbSucceeded();
}

int UsbScan(std::int16_t& count) {
    count =
        Corvane::SaturatingCast<std::int16_t>(CountDevices(kFirstProductId) + CountDevices(kSecondProductId));
    return 0;
}

int UsbOpen(std::int16_t index) {
    if (!HasSlot(index)) {
        return NoDeviceFound(kSecondProductId);
    }
    const std::scoped_lock lock(TheDevices().mutex);
    UsbDevice*& slot = TheDevices().slots[index];
    if (slot != nullptr) {
        return UnableToOpen(UsbStatus::Busy);
    }
    UsbDeviceInfo found;
    if (FindUsbDevice(index, kFirstProductId, &found) != 0 &&
        FindUsbDevice(index, kSecondProductId, &found) != 0) {
        return -1;
    }
    auto device = TheUsbBus().Open(found);
    if (!device.Ok()) {
        return UnableToOpen(device.status);
    }
    slot = device.value.release();
    return UsbSucceeded();
}

int UsbClose(std::int16_t index) {
    if (HasSlot(index)) {
        const std::scoped_lock lock(TheDevices().mutex);
        const std::unique_ptr<UsbDevice> closing(std::exchange(TheDevices().slots[index], nullptr));
    }
    return UsbSucceeded();
}

int UsbDeviceIo(std::int16_t index, std::uint8_t request, bool toHost, std::span<std::uint8_t> data) {
    return WithDevice(index, [&](UsbDevice& device) {
        const auto result =
            toHost ? device.ControlIn({kVendorRequest | kUsbDirectionIn, request}, data, kUsbTimeout)
                   : device.ControlOut({kVendorRequest, request}, data, kUsbTimeout);
        return ExpectWhole(result, data.size(), kDeviceIoFailed);
    });
}

int UsbRead(std::int16_t index, std::int16_t pipe, std::span<std::uint8_t> data, std::size_t& received,
            std::optional<std::chrono::milliseconds> timeout) {
    return WithDevice(index, [&](UsbDevice& device) {
        const auto result = device.Read(EndpointOf(pipe), data, timeout);
        received = result.value;
        return result.Ok() ? UsbSucceeded() : UsbFailed("%s", kDeviceReadFailed);
    });
}

int UsbWrite(std::int16_t index, std::int16_t pipe, std::span<const std::uint8_t> data) {
    return WithDevice(index, [&](UsbDevice& device) {
        return ExpectWhole(device.Write(EndpointOf(pipe), data, kUsbTimeout), data.size(),
                           kDeviceWriteFailed);
    });
}

int UsbAbort(std::int16_t index, std::int16_t pipe) {
    return WithDevice(index, [pipe](UsbDevice& device) {
        device.CancelRead(EndpointOf(pipe));
        const UsbStatus status = device.ClearHalt(EndpointOf(pipe));
        return status == UsbStatus::Ok ? UsbSucceeded()
                                       : UsbFailed("Device abort failed (%s)\n", Describe(status));
    });
}
