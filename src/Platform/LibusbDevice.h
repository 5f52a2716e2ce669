#pragma once

#include <map>
#include <mutex>

#include <libusb.h>

#include "Platform/Usb.h"

namespace Corvane::Platform {

/// A deleter that calls the given function.
template <auto kRelease>
struct ReleaseWith {
    void operator()(auto* object) const { kRelease(object); }
};

using LibusbContext = std::unique_ptr<libusb_context, ReleaseWith<libusb_exit>>;
using LibusbHandle = std::unique_ptr<libusb_device_handle, ReleaseWith<libusb_close>>;

/// For the result of a libusb call; a count is `Ok`.
UsbStatus StatusOf(int code);

class LibusbDevice final : public UsbDevice {
public:
    LibusbDevice(LibusbContext context, LibusbHandle handle);
    ~LibusbDevice() override;

    /// Claims the first interface. A kernel driver that holds it is detached until this object goes.
    UsbStatus Claim();

    UsbTransferResult ControlIn(const UsbSetup& setup, std::span<std::uint8_t> data,
                                Timeout timeout) override;
    UsbTransferResult ControlOut(const UsbSetup& setup, std::span<const std::uint8_t> data,
                                 Timeout timeout) override;
    UsbTransferResult Read(std::uint8_t endpoint, std::span<std::uint8_t> data,
                           std::optional<Timeout> timeout) override;
    UsbTransferResult Write(std::uint8_t endpoint, std::span<const std::uint8_t> data,
                            Timeout timeout) override;
    void CancelRead(std::uint8_t endpoint) override;
    UsbStatus ClearHalt(std::uint8_t endpoint) override;
    UsbResult<std::uint8_t> FirstConfiguration() override;
    UsbStatus SetConfiguration(std::uint8_t value) override;

private:
    struct Endpoint {
        std::uint8_t transferType = LIBUSB_TRANSFER_TYPE_BULK;
        libusb_transfer* running = nullptr;  // guarded by mMutex
        bool cancelRequested = false;        // guarded by mMutex
    };

    void ReadEndpointDescriptors();
    void Release();
    UsbTransferResult Control(const UsbSetup& setup, std::span<std::uint8_t> data, Timeout timeout);
    UsbTransferResult Transfer(std::uint8_t address, std::span<std::uint8_t> data,
                               std::optional<Timeout> timeout);
    UsbStatus Submit(Endpoint& endpoint, libusb_transfer& transfer);
    void AwaitCompletion(libusb_transfer& transfer, int& completed);
    UsbStatus Finish(Endpoint& endpoint, const libusb_transfer& transfer);

    LibusbContext mContext;
    LibusbHandle mHandle;
    bool mClaimed = false;
    bool mKernelDriverDetached = false;
    std::mutex mMutex;
    std::map<std::uint8_t, Endpoint> mEndpoints;  // by address; the keys change only in Claim
};

}  // namespace Corvane::Platform
