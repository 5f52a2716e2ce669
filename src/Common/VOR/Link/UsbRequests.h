#pragma once

#include <array>

#include "Common/VOR/Results.h"
#include "Platform/Usb.h"

// What can be asked of an open USB device. Each request blocks for at most 65535 ms.
namespace Corvane::VOR {

inline constexpr std::size_t kMinCommandSize = 2;
inline constexpr std::size_t kMaxCommandSize = 6;
inline constexpr std::size_t kPacketSize = 8;

/// The instrument's answer to a command: the opcode's echo, then the value.
struct Reply {
    std::array<std::uint8_t, 6> data{};
    std::size_t count = 0;   ///< Of the bytes that were announced and did arrive. The rest of `data` is 0.
    bool truncated = false;  ///< More were announced.
};

/// `VOR_SUCCESS` or one of `VORERR_USB_*`.
Result ResultOf(Platform::UsbStatus status);

/// Sends a command, one request for each byte. The reply is what the last request brings; judging it is up to
/// the caller. `VORERR_FAILED`, with nothing sent, for a command of an impossible size.
Result kiSendGetUSBData(Platform::UsbDevice& dev, std::span<const std::uint8_t> command, Reply& reply);

/// A single one of those requests. Bytes that do not arrive are 0.
Result VendorRequest(Platform::UsbDevice& dev, std::uint8_t ucData, std::uint16_t usCountUp,
                     std::uint16_t usCountDown, std::span<std::uint8_t, kPacketSize> ucptr);

/// Destructive: overwrites the memory of the instrument's USB controller, where its program runs.
Result AnchorWrite(Platform::UsbDevice& dev, std::uint16_t anchorAddress,
                   std::span<const std::uint8_t> writeBuffer);

/// Selects the device's first configuration, or prints why not and returns `VORERR_FAILED`.
Result ConfigureAnchorDevice(Platform::UsbDevice& dev);

}  // namespace Corvane::VOR
