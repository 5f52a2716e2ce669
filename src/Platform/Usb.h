#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Corvane::Platform {

/// The maker's vendor id, shared by both instrument families. A build setting.
inline constexpr std::uint16_t kUsbVendorId = QX_USB_VENDOR_ID;

/// Set in an endpoint address or a request type for the direction device to host.
inline constexpr std::uint8_t kUsbDirectionIn = 0x80;

enum class UsbStatus { Ok, NotFound, AccessDenied, Busy, Gone, TimedOut, Cancelled, Other };

/// The reason in a few lower-case words, for error texts.
const char* Describe(UsbStatus status);

template <typename T>
struct [[nodiscard]] UsbResult {
    UsbStatus status = UsbStatus::Ok;
    T value{};

    bool Ok() const { return status == UsbStatus::Ok; }
};

/// `value` is the number of bytes moved. A short transfer is `Ok`: judging it is up to the caller.
using UsbTransferResult = UsbResult<std::size_t>;

/// A control request's setup packet, less its length.
struct UsbSetup {
    std::uint8_t requestType = 0;
    std::uint8_t request = 0;
    std::uint16_t value = 0;
    std::uint16_t index = 0;

    bool operator==(const UsbSetup&) const = default;
};

struct UsbDeviceInfo {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint8_t bus = 0;
    std::vector<std::uint8_t> ports;  ///< From the root hub to the device.
    std::uint8_t address = 0;         ///< Changes when the device is plugged in again.

    bool operator==(const UsbDeviceInfo&) const = default;
};

/// An open device whose first interface is claimed. Destroying it gives both back; no transfer may be running
/// then.
///
/// Transfers on different endpoints may run on different threads at once. Each blocks until it is complete or
/// its time-out has passed (`TimedOut`; anything under 1 ms counts as 1 ms). After an unplug each fails with
/// `Gone`. Whether an endpoint is bulk or interrupt is taken from its descriptor; without one it is
/// `NotFound`.
class UsbDevice {
public:
    using Timeout = std::chrono::milliseconds;

    /// For a read that only data, an unplug or `CancelRead` can end.
    static constexpr std::nullopt_t kNoTimeout = std::nullopt;

    virtual ~UsbDevice() = default;

    virtual UsbTransferResult ControlIn(const UsbSetup& setup, std::span<std::uint8_t> data,
                                        Timeout timeout) = 0;
    virtual UsbTransferResult ControlOut(const UsbSetup& setup, std::span<const std::uint8_t> data,
                                         Timeout timeout) = 0;

    /// One read at a time on each endpoint.
    virtual UsbTransferResult Read(std::uint8_t endpoint, std::span<std::uint8_t> data,
                                   std::optional<Timeout> timeout) = 0;
    virtual UsbTransferResult Write(std::uint8_t endpoint, std::span<const std::uint8_t> data,
                                    Timeout timeout) = 0;

    /// Ends one read of the endpoint with `Cancelled`: the running one, or else the next. Callable from any
    /// thread; neither blocks nor fails.
    virtual void CancelRead(std::uint8_t endpoint) = 0;

    /// Blocks for one standard request, which the operating system bounds.
    virtual UsbStatus ClearHalt(std::uint8_t endpoint) = 0;

    /// `bConfigurationValue` of the first configuration descriptor, `NotFound` without one. Does not block.
    virtual UsbResult<std::uint8_t> FirstConfiguration() = 0;

    /// Blocks for one standard request, which the operating system bounds. No transfer may be running.
    virtual UsbStatus SetConfiguration(std::uint8_t value) = 0;
};

/// The machine's USB devices. Callable from any thread; neither operation talks to a device.
class UsbBus {
public:
    /// The matching devices, ordered by bus and port. A machine without USB has none, which is no failure.
    virtual UsbResult<std::vector<UsbDeviceInfo>> List(std::uint16_t vendorId, std::uint16_t productId) = 0;

    /// Opens a listed device and claims its first interface, leaving its configuration as it is. Fails with
    /// `AccessDenied`, with `Busy` when someone else holds it, and with `NotFound` or `Gone` when it has
    /// left.
    virtual UsbResult<std::unique_ptr<UsbDevice>> Open(const UsbDeviceInfo& info) = 0;

protected:
    ~UsbBus() = default;
};

}  // namespace Corvane::Platform
