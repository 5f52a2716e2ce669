/*
 * Answers libusb's ioctls on one USB node from a simulated instrument. umockdev signals each ioctl
 * on its own thread; the handler takes the mutex, picks a function by request code and completes
 * the ioctl with the errno value that this returns. A client has to claim the interface before it
 * can submit or reap. Submitted requests wait in a list, where TimedOut marks the pending ones,
 * until they are reaped or the claim ends.
 */
#include "Support/MockUsbNode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

namespace Testing {
namespace {

using Simulator::UsbStatus;

constexpr std::size_t kSetupSize = 8;

template <typename T>
T& As(UMockdevIoctlData& memory) {
    return *reinterpret_cast<T*>(memory.data);
}

// Turns an instrument's status into the positive errno that an ioctl fails with; Complete negates
// it for a URB's own status, so that a cancelled one reads -ENOENT.
int ErrnoOf(UsbStatus status) {
    switch (status) {
    case UsbStatus::Ok:
        return 0;
    case UsbStatus::Busy:
        return EBUSY;
    case UsbStatus::NotFound:
    case UsbStatus::Gone:
        return ENODEV;
    case UsbStatus::Cancelled:
        return ENOENT;
    default:
        return EPIPE;
    }
}

// A control URB's buffer starts with the setup packet, whose first byte also gives the direction.
// Its 16-bit fields are little-endian: bytes 0x34, 0x12 make 0x1234. With 72 bytes in the buffer,
// the transfer's length is 64.
Simulator::Transfer TransferOf(const usbdevfs_urb& urb, std::span<const std::uint8_t> buffer) {
    Simulator::Transfer transfer{.endpoint = urb.endpoint};
    if (urb.type == USBDEVFS_URB_TYPE_CONTROL) {
        const auto word = [&](std::size_t at) {
            return static_cast<std::uint16_t>(buffer[at] | buffer[at + 1] << 8);
        };
        transfer.endpoint = buffer[0] & Corvane::Platform::kUsbDirectionIn;
        transfer.setup = {buffer[0], buffer[1], word(2), word(4)};
        buffer = buffer.subspan(kSetupSize);
    }
    transfer.length = buffer.size();
    if (!transfer.IsIn()) {
        transfer.data.assign(buffer.begin(), buffer.end());
    }
    return transfer;
}

}  // namespace

MockUsbNode::MockUsbNode(std::shared_ptr<Simulator::UsbInstrument> instrument)
    : mInstrument(std::move(instrument)), mHandler(umockdev_ioctl_base_new()) {
    // The lock publishes this object to umockdev's thread in a way that the thread sanitizer can see.
    const std::scoped_lock lock(mMutex);
    g_signal_connect_data(Handler(), "handle-ioctl", reinterpret_cast<GCallback>(OnIoctl), this, nullptr, {});
    g_signal_connect_data(Handler(), "client-vanished", reinterpret_cast<GCallback>(OnClose), this, nullptr,
                          {});
}

MockUsbNode::~MockUsbNode() {
    // umockdev may hold the handler longer than this node lives, and a signal would then reach a
    // destroyed object.
    g_signal_handlers_disconnect_by_data(Handler(), this);
}

void MockUsbNode::BindKernelDriver() {
    const std::scoped_lock lock(mMutex);
    mKernelDriverBound = true;
}

bool MockUsbNode::HasKernelDriver() {
    const std::scoped_lock lock(mMutex);
    return mKernelDriverBound;
}

gboolean MockUsbNode::OnIoctl(UMockdevIoctlBase* /*handler*/, UMockdevIoctlClient* client,
                              MockUsbNode* node) {
    const std::scoped_lock lock(node->mMutex);
    const int error = node->Dispatch(client);
    umockdev_ioctl_client_complete(client, error == 0 ? 0 : -1, error);
    return TRUE;
}

void MockUsbNode::OnClose(UMockdevIoctlBase* /*handler*/, UMockdevIoctlClient* client, MockUsbNode* node) {
    const std::scoped_lock lock(node->mMutex);
    node->Release(client);
}

MockUsbNode::ClientMemory MockUsbNode::Follow(UMockdevIoctlData* pointer, std::size_t offset,
                                              std::size_t length) {
    return ClientMemory(umockdev_ioctl_data_resolve(pointer, offset, length, nullptr));
}

int MockUsbNode::Dispatch(UMockdevIoctlClient* client) {
    UMockdevIoctlData* argument = umockdev_ioctl_client_get_arg(client);
    switch (umockdev_ioctl_client_get_request(client)) {
    case USBDEVFS_GET_CAPABILITIES:
        As<std::uint32_t>(*Follow(argument, 0, sizeof(std::uint32_t))) =
            USBDEVFS_CAP_NO_PACKET_SIZE_LIM | USBDEVFS_CAP_BULK_SCATTER_GATHER;
        return 0;
    case USBDEVFS_CLAIMINTERFACE:
        return Claim(client);
    case USBDEVFS_RELEASEINTERFACE:
        return Release(client);
    case USBDEVFS_GETDRIVER:
        return NameDriver(argument);
    case USBDEVFS_IOCTL:
        return SwitchDriver(argument);
    case USBDEVFS_SUBMITURB:
        return client == mClaimant ? Submit(argument) : EBUSY;
    case USBDEVFS_DISCARDURB:
        return Discard(argument);
    case USBDEVFS_REAPURBNDELAY:
        return client == mClaimant ? Reap(argument) : EAGAIN;
    case USBDEVFS_CLEAR_HALT:
        return mInstrument->IsLive(mSession) ? 0 : ENODEV;
    case USBDEVFS_SETCONFIGURATION:
        return mClaimant != nullptr ? EBUSY : 0;
    default:
        return ENOTTY;
    }
}

int MockUsbNode::Claim(UMockdevIoctlClient* client) {
    if (mKernelDriverBound) {
        return EBUSY;
    }
    const auto session = mInstrument->Claim();
    // A refused claim leaves the claimant and the session as they were, so a holder keeps its own.
    if (session.Ok()) {
        mClaimant = client;
        mSession = session.value;
    }
    return ErrnoOf(session.status);
}

int MockUsbNode::Release(UMockdevIoctlClient* client) {
    if (client != mClaimant) {
        return EINVAL;
    }
    mClaimant = nullptr;
    // Pending requests belong to the session that ends here; left in the list, they would be
    // polled by Reap under the next one.
    mRequests.clear();
    mInstrument->Release(mSession);
    return 0;
}

int MockUsbNode::NameDriver(UMockdevIoctlData* argument) const {
    if (!mKernelDriverBound && mClaimant == nullptr) {
        return ENODATA;
    }
    const ClientMemory query = Follow(argument, 0, sizeof(usbdevfs_getdriver));
    std::strcpy(As<usbdevfs_getdriver>(*query).driver, mKernelDriverBound ? "usbhid" : "usbfs");
    return 0;
}

int MockUsbNode::SwitchDriver(UMockdevIoctlData* argument) {
    if (mClaimant != nullptr) {
        return EBUSY;
    }
    const ClientMemory command = Follow(argument, 0, sizeof(usbdevfs_ioctl));
    mKernelDriverBound = As<usbdevfs_ioctl>(*command).ioctl_code == USBDEVFS_CONNECT;
    return 0;
}

bool MockUsbNode::FitsEndpoint(unsigned type, unsigned address) const {
    const auto& endpoints = mInstrument->Endpoints();
    return type == USBDEVFS_URB_TYPE_CONTROL ||
           std::any_of(endpoints.begin(), endpoints.end(), [&](const auto& endpoint) {
               // Bulk and interrupt URBs are told apart: a bulk URB to an interrupt endpoint's
               // address does not fit, and Submit refuses it with EINVAL.
               return endpoint.address == address &&
                      endpoint.interrupt == (type == USBDEVFS_URB_TYPE_INTERRUPT);
           });
}

int MockUsbNode::Submit(UMockdevIoctlData* argument) {
    if (!mInstrument->IsLive(mSession)) {
        return ENODEV;
    }
    Request request{.urb = Follow(argument, 0, sizeof(usbdevfs_urb))};
    const auto& urb = As<usbdevfs_urb>(*request.urb);
    if (!FitsEndpoint(urb.type, urb.endpoint)) {
        return EINVAL;
    }
    const auto length = static_cast<std::size_t>(urb.buffer_length);
    request.buffer = Follow(request.urb.get(), offsetof(usbdevfs_urb, buffer), length);
    request.transfer = TransferOf(urb, {request.buffer ? request.buffer->data : nullptr, length});
    // A transfer that fails does not fail the submission: its status waits in the list for Reap.
    // TimedOut means that the instrument has no result yet.
    request.answer = mInstrument->Submit(mSession, request.transfer);
    mRequests.push_back(std::move(request));
    return 0;
}

// The argument holds the URB's address in the client's memory. Only a pending request can be
// cancelled, and it stays listed, since the client still has to reap it; a finished one gives
// EINVAL and keeps its answer.
int MockUsbNode::Discard(UMockdevIoctlData* argument) {
    for (Request& request : mRequests) {
        if (request.urb->client_addr == As<gulong>(*argument) &&
            request.answer.status == UsbStatus::TimedOut) {
            request.answer = {UsbStatus::Cancelled};
            return 0;
        }
    }
    return EINVAL;
}

// Goes through the requests oldest first, but a pending one does not hold up those behind it: if
// the first still waits and the second is done, the second is handed back. One call returns one
// URB at most.
int MockUsbNode::Reap(UMockdevIoctlData* argument) {
    for (auto request = mRequests.begin(); request != mRequests.end(); ++request) {
        if (request->answer.status == UsbStatus::TimedOut) {
            request->answer = mInstrument->Poll(mSession, request->transfer);
        }
        if (request->answer.status != UsbStatus::TimedOut) {
            Complete(*request);
            // The client gets its own URB's address back. This comes before the erase, which gives
            // up the node's hold on that memory.
            umockdev_ioctl_data_set_ptr(Follow(argument, 0, sizeof(void*)).get(), 0, request->urb.get());
            mRequests.erase(request);
            return 0;
        }
    }
    return EAGAIN;
}

void MockUsbNode::Complete(Request& request) {
    auto& urb = As<usbdevfs_urb>(*request.urb);
    urb.status = -ErrnoOf(request.answer.status);
    urb.actual_length = static_cast<int>(request.answer.moved);
    if (const auto& data = request.answer.data; !data.empty()) {
        // Control data go behind the setup packet: an 18-byte reply fills bytes 8 to 25 of the
        // buffer.
        std::copy(data.begin(), data.end(),
                  request.buffer->data + (request.transfer.IsControl() ? kSetupSize : 0));
    }
}

}  // namespace Testing
