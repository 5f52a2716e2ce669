/*
 * Drives one USB device through interface 0 and turns libusb's codes into UsbStatus. Claim has to
 * succeed before Read or Write can work, since it also records the endpoints that Transfer looks
 * up. A transfer passes through Submit, AwaitCompletion and Finish on the caller's thread, while
 * CancelRead may come from another. The two meet in the endpoint's `running` and
 * `cancelRequested`, which mMutex guards. Control requests take a separate, blocking path that
 * cannot be cancelled.
 */
#include "Platform/LibusbDevice.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "Platform/SaturatingCast.h"

namespace Corvane::Platform {
namespace {

constexpr int kInterface = 0;

using ConfigDescriptor =
    std::unique_ptr<libusb_config_descriptor, ReleaseWith<libusb_free_config_descriptor>>;
using LibusbTransfer = std::unique_ptr<libusb_transfer, ReleaseWith<libusb_free_transfer>>;

/// libusb takes 0 for "wait for ever".
unsigned LibusbTimeout(std::optional<UsbDevice::Timeout> timeout) {
    // No time-out becomes 0, but a time-out of 0 becomes 1, as it would otherwise wait for ever.
    return timeout ? std::max(SaturatingCast<unsigned>(timeout->count()), 1U) : 0U;
}

/// libusb has one buffer type for both directions, but never writes to what it sends.
std::span<std::uint8_t> AsSendBuffer(std::span<const std::uint8_t> data) {
    return {const_cast<std::uint8_t*>(data.data()), data.size()};
}

UsbStatus StatusOf(const libusb_transfer& transfer) {
    switch (transfer.status) {
    case LIBUSB_TRANSFER_COMPLETED:
        return UsbStatus::Ok;
    case LIBUSB_TRANSFER_TIMED_OUT:
        return UsbStatus::TimedOut;
    case LIBUSB_TRANSFER_CANCELLED:
        return UsbStatus::Cancelled;
    case LIBUSB_TRANSFER_NO_DEVICE:
        return UsbStatus::Gone;
    default:
        return UsbStatus::Other;
    }
}

/// Runs on whichever thread happens to handle the context's events.
void LIBUSB_CALL MarkCompleted(libusb_transfer* transfer) {
    // Ends the loop in AwaitCompletion; atomic because that loop may run on another thread.
    std::atomic_ref(*static_cast<int*>(transfer->user_data)) = 1;
}

}  // namespace

UsbStatus StatusOf(int code) {
    switch (code) {
    case LIBUSB_ERROR_NOT_FOUND:
        return UsbStatus::NotFound;
    case LIBUSB_ERROR_ACCESS:
        return UsbStatus::AccessDenied;
    case LIBUSB_ERROR_BUSY:
        return UsbStatus::Busy;
    case LIBUSB_ERROR_NO_DEVICE:
        return UsbStatus::Gone;
    case LIBUSB_ERROR_TIMEOUT:
        return UsbStatus::TimedOut;
    default:
        // Calls that return a count pass through here too, so 18 bytes moved is Ok. A stall
        // (LIBUSB_ERROR_PIPE) and other unlisted errors become Other.
        return code >= 0 ? UsbStatus::Ok : UsbStatus::Other;
    }
}

LibusbDevice::LibusbDevice(LibusbContext context, LibusbHandle handle)
    : mContext(std::move(context)), mHandle(std::move(handle)) {}

LibusbDevice::~LibusbDevice() {
    // The interface has to be free before the kernel driver can take it back. The handle is still
    // open here, as members are destroyed after this body.
    Release();
    if (mKernelDriverDetached) {
        libusb_attach_kernel_driver(mHandle.get(), kInterface);
    }
}

UsbStatus LibusbDevice::Claim() {
    // A failed detach is not reported by itself; the claim below decides the status.
    if (libusb_kernel_driver_active(mHandle.get(), kInterface) == 1 &&
        libusb_detach_kernel_driver(mHandle.get(), kInterface) == LIBUSB_SUCCESS) {
        // Stays set through later claims, so the destructor still gives the driver back.
        mKernelDriverDetached = true;
    }
    const UsbStatus status = StatusOf(libusb_claim_interface(mHandle.get(), kInterface));
    mClaimed = status == UsbStatus::Ok;
    if (mClaimed) {
        ReadEndpointDescriptors();
    }
    return status;
}

void LibusbDevice::Release() {
    if (std::exchange(mClaimed, false)) {
        libusb_release_interface(mHandle.get(), kInterface);
    }
}

void LibusbDevice::ReadEndpointDescriptors() {
    // Transfer keeps a reference to an entry while it runs, so no transfer may be in progress when
    // this is called.
    mEndpoints.clear();
    libusb_config_descriptor* active = nullptr;
    libusb_get_active_config_descriptor(libusb_get_device(mHandle.get()), &active);
    const ConfigDescriptor config(active);
    if (!config || config->bNumInterfaces == 0 || config->interface[kInterface].num_altsetting == 0) {
        return;
    }
    const libusb_interface_descriptor& setting = config->interface[kInterface].altsetting[0];
    for (const auto& descriptor : std::span(setting.endpoint, setting.bNumEndpoints)) {
        // The low two bits hold the type: 2 is bulk, 3 is interrupt. Transfer needs it, as both
        // kinds run through the same code.
        mEndpoints[descriptor.bEndpointAddress].transferType =
            descriptor.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
    }
}

UsbTransferResult LibusbDevice::ControlIn(const UsbSetup& setup, std::span<std::uint8_t> data,
                                          Timeout timeout) {
    return (setup.requestType & kUsbDirectionIn) != 0 ? Control(setup, data, timeout)
                                                      : UsbTransferResult{UsbStatus::Other};
}

UsbTransferResult LibusbDevice::ControlOut(const UsbSetup& setup, std::span<const std::uint8_t> data,
                                           Timeout timeout) {
    // This check also protects the const data: with an IN request libusb would write to the
    // buffer.
    return (setup.requestType & kUsbDirectionIn) == 0 ? Control(setup, AsSendBuffer(data), timeout)
                                                      : UsbTransferResult{UsbStatus::Other};
}

UsbTransferResult LibusbDevice::Control(const UsbSetup& setup, std::span<std::uint8_t> data,
                                        Timeout timeout) {
    const int moved = libusb_control_transfer(
        mHandle.get(), setup.requestType, setup.request, setup.value, setup.index, data.data(),
        SaturatingCast<std::uint16_t>(data.size()), LibusbTimeout(timeout));
    // A negative result is an error code: it sets the status and counts as 0 bytes.
    return {StatusOf(moved), SaturatingCast<std::size_t>(moved)};
}

UsbTransferResult LibusbDevice::Read(std::uint8_t endpoint, std::span<std::uint8_t> data,
                                     std::optional<Timeout> timeout) {
    return (endpoint & kUsbDirectionIn) != 0 ? Transfer(endpoint, data, timeout)
                                             : UsbTransferResult{UsbStatus::NotFound};
}

UsbTransferResult LibusbDevice::Write(std::uint8_t endpoint, std::span<const std::uint8_t> data,
                                      Timeout timeout) {
    return (endpoint & kUsbDirectionIn) == 0 ? Transfer(endpoint, AsSendBuffer(data), timeout)
                                             : UsbTransferResult{UsbStatus::NotFound};
}

// libusb's blocking calls cannot be cancelled, hence the asynchronous ones.
UsbTransferResult LibusbDevice::Transfer(std::uint8_t address, std::span<std::uint8_t> data,
                                         std::optional<Timeout> timeout) {
    const auto found = mEndpoints.find(address);
    if (found == mEndpoints.end()) {
        return {UsbStatus::NotFound};
    }
    const LibusbTransfer transfer(libusb_alloc_transfer(0));
    if (!transfer) {
        return {UsbStatus::Other};
    }
    Endpoint& endpoint = found->second;
    // The callback writes to this local variable, so once the transfer is submitted, Transfer must
    // not return before the callback has run.
    int completed = 0;
    libusb_fill_bulk_transfer(transfer.get(), mHandle.get(), address, data.data(),
                              SaturatingCast<int>(data.size()), MarkCompleted, &completed,
                              LibusbTimeout(timeout));
    // Replaces the bulk type that the fill function has set, for the sake of interrupt endpoints.
    transfer->type = endpoint.transferType;

    if (const UsbStatus status = Submit(endpoint, *transfer); status != UsbStatus::Ok) {
        return {status};
    }
    AwaitCompletion(*transfer, completed);
    // The braces fix the order: Finish runs first. Bytes that arrived before a time-out or a
    // cancel are still counted.
    return {Finish(endpoint, *transfer), SaturatingCast<std::size_t>(transfer->actual_length)};
}

UsbStatus LibusbDevice::Submit(Endpoint& endpoint, libusb_transfer& transfer) {
    // One lock covers the check, the submission and `running`: a CancelRead comes either before,
    // and is seen in the flag, or after, and finds a transfer to cancel.
    const std::scoped_lock lock(mMutex);
    if (std::exchange(endpoint.cancelRequested, false)) {
        return UsbStatus::Cancelled;
    }
    const UsbStatus status = StatusOf(libusb_submit_transfer(&transfer));
    if (status == UsbStatus::Ok) {
        endpoint.running = &transfer;
    }
    return status;
}

// The kernel owns the buffer until the transfer has completed, so not even an error may end this loop early.
void LibusbDevice::AwaitCompletion(libusb_transfer& transfer, int& completed) {
    while (std::atomic_ref(completed) == 0) {
        // Passing `completed` lets libusb return at once if another thread has already handled the
        // completion.
        const int code = libusb_handle_events_completed(mContext.get(), &completed);
        if (code < 0 && code != LIBUSB_ERROR_INTERRUPTED) {
            libusb_cancel_transfer(&transfer);
        }
    }
}

UsbStatus LibusbDevice::Finish(Endpoint& endpoint, const libusb_transfer& transfer) {
    const std::scoped_lock lock(mMutex);
    // Cleared under the lock before the transfer is freed, so CancelRead cannot reach a dead
    // pointer.
    endpoint.running = nullptr;
    const UsbStatus status = StatusOf(transfer);
    // A cancel that lost the race against the data stays requested, for the next read.
    if (status == UsbStatus::Cancelled) {
        endpoint.cancelRequested = false;
    }
    return status;
}

void LibusbDevice::CancelRead(std::uint8_t endpoint) {
    const auto found = mEndpoints.find(endpoint);
    if (found == mEndpoints.end() || (endpoint & kUsbDirectionIn) == 0) {
        return;
    }
    const std::scoped_lock lock(mMutex);
    // Set even when no read is running; the next one then returns Cancelled without being
    // submitted.
    found->second.cancelRequested = true;
    if (found->second.running != nullptr) {
        libusb_cancel_transfer(found->second.running);
    }
}

UsbStatus LibusbDevice::ClearHalt(std::uint8_t endpoint) {
    return StatusOf(libusb_clear_halt(mHandle.get(), endpoint));
}

UsbResult<std::uint8_t> LibusbDevice::FirstConfiguration() {
    libusb_config_descriptor* first = nullptr;
    // Index 0 is the first configuration and not the active one, so this also works on an
    // unconfigured device.
    const UsbStatus status =
        StatusOf(libusb_get_config_descriptor(libusb_get_device(mHandle.get()), 0, &first));
    const ConfigDescriptor config(first);
    return {status, config ? config->bConfigurationValue : std::uint8_t{0}};
}

UsbStatus LibusbDevice::SetConfiguration(std::uint8_t value) {
    // The kernel refuses while an interface is claimed.
    Release();
    const UsbStatus set = StatusOf(libusb_set_configuration(mHandle.get(), value));
    // Runs even after a failure, to get the interface back; on success it reads the endpoints of
    // the new configuration. If both steps fail, the caller gets the first error.
    const UsbStatus claimed = Claim();
    return set != UsbStatus::Ok ? set : claimed;
}

}  // namespace Corvane::Platform
