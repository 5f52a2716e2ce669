#pragma once

#include <string>
#include <string_view>

#include "Common/VOR/Context.h"

namespace Corvane::VOR {

/// Asks the instrument, so it serves as a test of the connection. The text is like "4.05", and may be empty.
Result TarvoGetVersionString_M(CALDATA_BLOCK& calData, std::string& szVerString);

/// Forgets the previous instrument, finds the kind from the version text and the pod id, and parses the
/// EEPROM. Unknown firmware is `calNO_CALIBRATOR`, and no failure. With firmware 100 to 141 the kind depends
/// on whether the EEPROM can be written, so its first byte is changed and put back.
Result TarvoDetermineCalibratorType_M(CALDATA_BLOCK& calData, std::string_view szVerString);
/// The same for firmware below 142 only; any other is `VORERR_WRONG_TYPE`.
Result RavikDetermineCalibratorType_M(CALDATA_BLOCK& calData, std::string_view szVerString);

// Of the instrument opened last, also after its close.
CalibratorType vorGetCalibratorType_M(const CALDATA_BLOCK& calData);
std::uint32_t vorGetCalibratorSerialNumber_M(const CALDATA_BLOCK& calData);
bool vorSupportsFunction_M(const CALDATA_BLOCK& calData, DeviceFunctions func);

/// Of the first slot, as `ctime` prints it, newline included. Requires an open block.
Result vorGetCalibrationDate_M(const CALDATA_BLOCK& calData, std::string& szCalDate);

const char* TarvoGetToolkitRev();
Result vorGetToolkitRev(std::string& szToolkitRev);

inline constexpr auto TarvoGetVersionString = PlainForm<TarvoGetVersionString_M>;
inline constexpr auto TarvoDetermineCalibratorType = PlainForm<TarvoDetermineCalibratorType_M>;
inline constexpr auto RavikDetermineCalibratorType = PlainForm<RavikDetermineCalibratorType_M>;
inline constexpr auto vorGetCalibratorType = PlainForm<vorGetCalibratorType_M>;
inline constexpr auto vorGetCalibratorSerialNumber = PlainForm<vorGetCalibratorSerialNumber_M>;
inline constexpr auto vorSupportsFunction = PlainForm<vorSupportsFunction_M>;
inline constexpr auto vorGetCalibrationDate = PlainForm<vorGetCalibrationDate_M>;

}  // namespace Corvane::VOR
