#pragma once

#include <string>

#include "Common/VOR/Link/Transport.h"

// Opens that leave an instrument ready to measure. Call `vorSetVendorProduct` first.
//
// While this block or another is open they are `VORERR_ALREADY_OPEN` and change nothing. After any other
// failure, such as `VORERR_WRONG_TYPE` for a kind that the open does not accept, the block is closed and the
// connection free. A port is an index among the matching USB devices, also where the name says serial;
// without one the first device is opened.
namespace Corvane::VOR {

// Any kind.
Result vorOpenCalibrator_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVersion);
/// The device name is always empty.
Result vorOpenDevice_M(CALDATA_BLOCK& calData, WhichComm whichcomm, std::uint16_t usPort,
                       CalibratorType& caltype, std::string& szDeviceName, std::string& szVersion);
Result vorOpenUSBAdapter_M(CALDATA_BLOCK& calData, std::string& szVersion);
Result vorOpenUSBCalibrator_M(CALDATA_BLOCK& calData, std::string& szVersion);
Result vorOpenSerialRavik_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVersion);
Result vorOpenUSBRavik_M(CALDATA_BLOCK& calData, std::string& szVersion);

// Colorimeters. The V5 kinds exist only with USB.
Result vorOpenUSBTarvo_M(CALDATA_BLOCK& calData, std::string& szVersion);
Result vorOpenUSBTarvoEx_M(CALDATA_BLOCK& calData, std::int16_t sEnumDevice, std::string& szVersion);
Result vorOpenSerialTarvo_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVersion);

// Three-range meters. The compact one exists only with USB.
Result vorOpenSerialHxLum_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVersion);
Result vorOpenUSBHxLum_M(CALDATA_BLOCK& calData, std::string& szVersion);

// `calTARVO_LCD_LUM`.
Result vorOpenSerialLCDTarvoLum_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVersion);
Result vorOpenUSBLCDTarvoLum_M(CALDATA_BLOCK& calData, std::int16_t sEnumDevice, std::string& szVersion);

// `calTARVO_LCD`.
Result vorOpenSerialLCDTarvo_M(CALDATA_BLOCK& calData, std::uint16_t usPort, std::string& szVersion);
Result vorOpenUSBLCDTarvo_M(CALDATA_BLOCK& calData, std::int16_t sEnumDevice, std::string& szVersion);

// These fail: there are no port handles.
Result vorOpenExistingSerialTarvo_M(CALDATA_BLOCK& calData, PortHandle hPort, std::string& szVersion);
Result vorOpenExistingSerialHxLum_M(CALDATA_BLOCK& calData, PortHandle hPort, std::string& szVersion);
Result vorCloseExistingCalibrator_M(CALDATA_BLOCK& calData);

/// Frees the connection, also after an unplug. `VORERR_NOT_OPEN` for a closed block.
Result vorCloseCalibrator_M(CALDATA_BLOCK& calData);
// `VORERR_NOT_OPEN` for a kind of another family.
Result vorCloseSerialTarvo_M(CALDATA_BLOCK& calData);
Result vorCloseRavik_M(CALDATA_BLOCK& calData);

inline constexpr auto vorOpenCalibrator = PlainForm<vorOpenCalibrator_M>;
inline constexpr auto vorOpenDevice = PlainForm<vorOpenDevice_M>;
inline constexpr auto vorOpenUSBAdapter = PlainForm<vorOpenUSBAdapter_M>;
inline constexpr auto vorOpenUSBCalibrator = PlainForm<vorOpenUSBCalibrator_M>;
inline constexpr auto vorOpenSerialRavik = PlainForm<vorOpenSerialRavik_M>;
inline constexpr auto vorOpenUSBRavik = PlainForm<vorOpenUSBRavik_M>;
inline constexpr auto vorOpenUSBTarvo = PlainForm<vorOpenUSBTarvo_M>;
inline constexpr auto vorOpenUSBTarvoEx = PlainForm<vorOpenUSBTarvoEx_M>;
inline constexpr auto vorOpenSerialTarvo = PlainForm<vorOpenSerialTarvo_M>;
inline constexpr auto vorOpenSerialHxLum = PlainForm<vorOpenSerialHxLum_M>;
inline constexpr auto vorOpenUSBHxLum = PlainForm<vorOpenUSBHxLum_M>;
inline constexpr auto vorOpenSerialLCDTarvoLum = PlainForm<vorOpenSerialLCDTarvoLum_M>;
inline constexpr auto vorOpenUSBLCDTarvoLum = PlainForm<vorOpenUSBLCDTarvoLum_M>;
inline constexpr auto vorOpenSerialLCDTarvo = PlainForm<vorOpenSerialLCDTarvo_M>;
inline constexpr auto vorOpenUSBLCDTarvo = PlainForm<vorOpenUSBLCDTarvo_M>;
inline constexpr auto vorOpenExistingSerialTarvo = PlainForm<vorOpenExistingSerialTarvo_M>;
inline constexpr auto vorOpenExistingSerialHxLum = PlainForm<vorOpenExistingSerialHxLum_M>;
inline constexpr auto vorCloseExistingCalibrator = PlainForm<vorCloseExistingCalibrator_M>;
inline constexpr auto vorCloseCalibrator = PlainForm<vorCloseCalibrator_M>;
inline constexpr auto vorCloseSerialTarvo = PlainForm<vorCloseSerialTarvo_M>;
inline constexpr auto vorCloseRavik = PlainForm<vorCloseRavik_M>;

}  // namespace Corvane::VOR
