#pragma once

#include "Common/VOR/Context.h"
#include "Common/VOR/Link/UsbRequests.h"

// The process's one connection to a colorimeter. It does not belong to a block: no `IO` operation looks at
// the one that it is given.
namespace Corvane::VOR {

/// The ids that every later open looks for. Until they are set, none finds a device.
void vorSetVendorProduct(std::int32_t vendor, std::int32_t product);

/// `VORERR_ALREADY_OPEN` while this block is open, or the connection is in use, even if its instrument has
/// been unplugged.
Result RequireAllClosed(const CALDATA_BLOCK& calData);

/// Opens the matching device of that index, and reports its progress on standard output. Waits 5 s for a
/// device that someone else holds. `VORERR_ALREADY_OPEN` leaves the live connection alone; any other failure
/// is `VORERR_FAILED`, and its reason is printed.
Result IOInit_M(CALDATA_BLOCK& CalData, std::int16_t portNum);

/// Cannot fail, and does not talk to the instrument.
Result IOClose_M(CALDATA_BLOCK& CalData);

/// `kiSendGetUSBData` on the connection, or `VORERR_NOT_OPEN`. A failed request leaves it open.
Result IOSendGetData_M(CALDATA_BLOCK& CalData, std::span<const std::uint8_t> command, Reply& reply);

// Only a serial line could do these, and there is none: they fail or have no effect.

using PortHandle = void*;

Result IOSendData_M(CALDATA_BLOCK& CalData, std::span<const std::uint8_t> command);
Result IOClearBuffer_M(CALDATA_BLOCK& CalData, Reply& discarded);
Result IOInitExisting_M(CALDATA_BLOCK& CalData, PortHandle hPort);
Result IOCloseExisting_M(CALDATA_BLOCK& CalData);
PortHandle IOReturnHandle_M(CALDATA_BLOCK& CalData);
void IOSetCommDebug_M(CALDATA_BLOCK& CalData, bool bLog);
void IOSendSerialHeader_M(CALDATA_BLOCK& CalData, bool bSend);

inline constexpr auto IOInit = PlainForm<IOInit_M>;
inline constexpr auto IOClose = PlainForm<IOClose_M>;
inline constexpr auto IOSendGetData = PlainForm<IOSendGetData_M>;
inline constexpr auto IOSendData = PlainForm<IOSendData_M>;
inline constexpr auto IOClearBuffer = PlainForm<IOClearBuffer_M>;
inline constexpr auto IOInitExisting = PlainForm<IOInitExisting_M>;
inline constexpr auto IOCloseExisting = PlainForm<IOCloseExisting_M>;
inline constexpr auto IOReturnHandle = PlainForm<IOReturnHandle_M>;
inline constexpr auto IOSetCommDebug = PlainForm<IOSetCommDebug_M>;
inline constexpr auto IOSendSerialHeader = PlainForm<IOSendSerialHeader_M>;

}  // namespace Corvane::VOR
