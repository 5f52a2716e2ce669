/*
 * Turns commands into USB control transfers, and transfer statuses into result codes. A command
 * goes out one byte per request; each request also reads a packet back, but only the last packet
 * is unpacked into the reply. `Request` is the step that commands and single requests share, while
 * the memory write and the choice of configuration call the device directly. Nothing is kept
 * between calls.
 */
#include "Common/VOR/Link/UsbRequests.h"

#include <algorithm>
#include <cstdio>

namespace Corvane::VOR {
namespace {

using Platform::UsbStatus;

// In a USB request type, the top bit gives the direction and the next two, here 2, mean a vendor
// request. 0xC2 reads and addresses an endpoint; 0x40 writes and addresses the device.
constexpr std::uint8_t kVendorRequestIn = 0xC2;
constexpr std::uint8_t kVendorRequestOut = 0x40;
constexpr std::uint8_t kWriteControllerMemory = 0xA0;
constexpr Platform::UsbDevice::Timeout kRequestTimeout{65535};

// The places within a packet.
constexpr std::size_t kLengthByte = 1;
constexpr std::size_t kFirstDataByte = 2;

Platform::UsbTransferResult Request(Platform::UsbDevice& dev, std::uint8_t byte, std::uint16_t sent,
                                    std::uint16_t toFollow, std::span<std::uint8_t, kPacketSize> packet) {
    // `kiSendGetUSBData` reuses one packet for all its requests. Without clearing, a short
    // transfer would leave bytes of the previous answer in it.
    std::ranges::fill(packet, 0);
    return dev.ControlIn({kVendorRequestIn, byte, sent, toFollow}, packet, kRequestTimeout);
}

// The second byte announces the length, which is cut to the 6 bytes that `Reply` holds and then to
// what arrived. With 5 bytes received and 4 announced, 3 are copied and `truncated` is set. Fewer
// than 2 bytes received give an empty reply.
Reply Unpack(std::span<const std::uint8_t> received) {
    Reply reply;
    if (received.size() >= kFirstDataByte) {
        const std::size_t announced = std::min<std::size_t>(received[kLengthByte], reply.data.size());
        reply.count = std::min(announced, received.size() - kFirstDataByte);
        reply.truncated = reply.count < announced;
        std::ranges::copy(received.subspan(kFirstDataByte, reply.count), reply.data.begin());
    }
    return reply;
}

}  // namespace

Result ResultOf(UsbStatus status) {
    switch (status) {
    case UsbStatus::Ok:
        return VOR_SUCCESS;
    case UsbStatus::NotFound:
        return VORERR_USB_NOT_FOUND;
    case UsbStatus::AccessDenied:
        return VORERR_USB_ACCESS_DENIED;
    case UsbStatus::Busy:
        return VORERR_USB_BUSY;
    case UsbStatus::Gone:
        return VORERR_USB_GONE;
    case UsbStatus::TimedOut:
        return VORERR_USB_TIMED_OUT;
    case UsbStatus::Cancelled:
        return VORERR_USB_CANCELLED;
    case UsbStatus::Other:
        break;
    }
    return VORERR_USB_OTHER;
}

Result kiSendGetUSBData(Platform::UsbDevice& dev, std::span<const std::uint8_t> command, Reply& reply) {
    if (command.size() < kMinCommandSize || command.size() > kMaxCommandSize) {
        return VORERR_FAILED;
    }
    std::array<std::uint8_t, kPacketSize> packet{};
    std::size_t received = 0;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const auto sent = static_cast<std::uint16_t>(i);
        // The countdown starts from the opcode, not from the command's length: a 3-byte command
        // with opcode 7 sends 7, 6, 5. Values below zero wrap to 16 bits, so opcode 0 sends 0,
        // then 65535.
        const auto toFollow = static_cast<std::uint16_t>(static_cast<std::int8_t>(command[0]) - sent);
        const auto transfer = Request(dev, command[i], sent, toFollow, packet);
        // The first failure ends the command with its earlier bytes already sent, and leaves
        // `reply` as it was.
        VOR_TRY(ResultOf(transfer.status));
        received = transfer.value;
    }
    reply = Unpack(std::span(packet).first(std::min(received, kPacketSize)));
    return VOR_SUCCESS;
}

Result VendorRequest(Platform::UsbDevice& dev, std::uint8_t ucData, std::uint16_t usCountUp,
                     std::uint16_t usCountDown, std::span<std::uint8_t, kPacketSize> ucptr) {
    // Only the status is passed on, so a short transfer still counts as a success.
    return ResultOf(Request(dev, ucData, usCountUp, usCountDown, ucptr).status);
}

Result AnchorWrite(Platform::UsbDevice& dev, std::uint16_t anchorAddress,
                   std::span<const std::uint8_t> writeBuffer) {
    const auto transfer = dev.ControlOut({kVendorRequestOut, kWriteControllerMemory, anchorAddress, 0},
                                         writeBuffer, kRequestTimeout);
    VOR_TRY(ResultOf(transfer.status));
    return transfer.value == writeBuffer.size() ? VOR_SUCCESS : VORERR_USB_OTHER;
}

Result ConfigureAnchorDevice(Platform::UsbDevice& dev) {
    const auto configuration = dev.FirstConfiguration();
    // A device without a configuration fails silently; the two failures below print their cause.
    if (configuration.status == UsbStatus::NotFound) {
        return VORERR_FAILED;
    }
    if (!configuration.Ok()) {
        std::printf("\tunable to get config descriptor for index %d (err = %08x)\n", 0,
                    ResultOf(configuration.status));
        return VORERR_FAILED;
    }
    if (const UsbStatus status = dev.SetConfiguration(configuration.value); status != UsbStatus::Ok) {
        std::printf("\tunable to set configuration to value %d (err=%08x)\n", configuration.value,
                    ResultOf(status));
        return VORERR_FAILED;
    }
    return VOR_SUCCESS;
}

}  // namespace Corvane::VOR
