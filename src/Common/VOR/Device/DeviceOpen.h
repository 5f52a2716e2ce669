#pragma once

#include <string>

#include "Common/VOR/Link/Transport.h"

// Opens that connect, read the version text and find the kind, but neither initialise nor refuse any kind.
//
// While this block or another is open they are `VORERR_ALREADY_OPEN` and change nothing. After any other
// failure the block is closed and the connection free. A port is an index among the matching USB devices.
namespace Corvane::VOR {

/// Leaves `gWhichComm` as it is.
Result TarvoOpenDevice_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVerString);
/// Stops before the kind. Over USB it reconnects to an instrument whose version text is empty.
Result TarvoOpenDeviceEx_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVerString);
/// `TarvoOpenDevice` after setting `gWhichComm`.
Result OpenDeviceAs(CALDATA_BLOCK& calData, WhichComm comm, std::uint16_t port, std::string& version);
/// Port 0 counts as USB, any other as serial.
Result TarvoOpen_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVerString);

// The first device.
Result TarvoOpenUSBCalibrator_M(CALDATA_BLOCK& calData, std::string& szVerString);
Result TarvoOpenUSBAdapter_M(CALDATA_BLOCK& calData, std::string& szVerString);

Result TarvoOpenUSBCalibratorEx_M(CALDATA_BLOCK& calData, std::int16_t sEnumDevice, std::string& szVerString);

/// Fails: there are no port handles.
Result TarvoOpenExistingDevice_M(CALDATA_BLOCK& calData, PortHandle hPort, std::string& szVerString);

// These neither wait for the instrument to wake nor ask twice for its version.
Result RavikOpenDevice_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVerString);
Result RavikOpenSerial_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVerString);
Result RavikOpenUSB_M(CALDATA_BLOCK& calData, std::string& szVerString);

// Cannot fail. On a closed block they do nothing, since the connection may be another's.
Result TarvoClose_M(CALDATA_BLOCK& calData);
Result RavikClose_M(CALDATA_BLOCK& calData);

/// Ends a step of an opening: returns its result, and closes the block unless that is success.
Result CloseIfFailed(CALDATA_BLOCK& calData, Result result);

inline constexpr auto TarvoOpenDevice = PlainForm<TarvoOpenDevice_M>;
inline constexpr auto TarvoOpenDeviceEx = PlainForm<TarvoOpenDeviceEx_M>;
inline constexpr auto TarvoOpen = PlainForm<TarvoOpen_M>;
inline constexpr auto TarvoOpenUSBCalibrator = PlainForm<TarvoOpenUSBCalibrator_M>;
inline constexpr auto TarvoOpenUSBAdapter = PlainForm<TarvoOpenUSBAdapter_M>;
inline constexpr auto TarvoOpenUSBCalibratorEx = PlainForm<TarvoOpenUSBCalibratorEx_M>;
inline constexpr auto TarvoOpenExistingDevice = PlainForm<TarvoOpenExistingDevice_M>;
inline constexpr auto RavikOpenDevice = PlainForm<RavikOpenDevice_M>;
inline constexpr auto RavikOpenSerial = PlainForm<RavikOpenSerial_M>;
inline constexpr auto RavikOpenUSB = PlainForm<RavikOpenUSB_M>;
inline constexpr auto TarvoClose = PlainForm<TarvoClose_M>;
inline constexpr auto RavikClose = PlainForm<RavikClose_M>;

}  // namespace Corvane::VOR
