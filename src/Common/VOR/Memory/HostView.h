#pragma once

#include <span>
#include <string>

#include "Common/VOR/Context.h"
#include "Common/VOR/Memory/Layout.h"

namespace Corvane::VOR {

/// Terminated; in local time, as in "Thu Jan  1 00:00:00 1970".
using DateText = std::array<char, 32>;

/// The basic layout in units and texts fit for showing.
struct tarvoeepromstruct {
    std::uint32_t ulSerialNo = 0;
    Matrix3 dMatrix1{};
    double dIntTimeRes = 0;  ///< Seconds.
    double dCalMonFreq = 0;  ///< Hz.
    std::uint16_t usRedFieldCount = 0;
    std::uint16_t usGreenFieldCount = 0;
    std::uint16_t usBlueFieldCount = 0;
    DateText szCalibrationDate1{};
    Matrix3 dMatrix2{};
    DateText szCalibrationDate2{};
    double dMeasResolution = 0;
    DateText szStationCalibrationDate{};
    std::uint8_t ucWhichCalibrationStation = 0;
    Vector3 dDarkCurrent{};
    Counts ulDarkCurrent{};  ///< Filled in its place on `calSOLEN_RGB` and `calSOLEN_LCD`.
    std::uint8_t ucSolenDataFormat = 0;
    std::uint8_t ucPodID = 0;
    std::uint16_t usEEPROMVersion = 0;
    Vector3 dFactoryDarkCurrent{};  ///< Filled by the extended forms.
    Vector3 dAmbientFactors{};      ///< Reserved.
};
using TARVOEEPROMSTRUCT = tarvoeepromstruct;

/// The basic layout, and the factory's dark offsets after it.
inline constexpr std::size_t kExtendedImageSize = SecondPage::kDarkCurrentFactory + sizeof(PerChannel<float>);

/// A stored date as `ctime` prints it, newline included. Empty where that fails.
std::string FormatDate(std::uint32_t date);

Result TarvoParseEEPROMStruct_M(const CALDATA_BLOCK& calData,
                                std::span<const std::uint8_t, BasicLayout::kSize> eebufptr,
                                TARVOEEPROMSTRUCT& ee);
Result TarvoParseExtendedEEPROMStruct_M(const CALDATA_BLOCK& calData,
                                        std::span<const std::uint8_t, kExtendedImageSize> ucEEbufptr,
                                        TARVOEEPROMSTRUCT& ee);

Result TarvoReadEEPROMStruct_M(CALDATA_BLOCK& calData, TARVOEEPROMSTRUCT& ee);
/// Kinds without an extended EEPROM get the basic fields, and `VORERR_NOT_SUPPORTED`.
Result TarvoReadExtendedEEPROMStruct_M(CALDATA_BLOCK& calData, TARVOEEPROMSTRUCT& ee);

inline constexpr auto TarvoParseEEPROMStruct = PlainForm<TarvoParseEEPROMStruct_M>;
inline constexpr auto TarvoParseExtendedEEPROMStruct = PlainForm<TarvoParseExtendedEEPROMStruct_M>;
inline constexpr auto TarvoReadEEPROMStruct = PlainForm<TarvoReadEEPROMStruct_M>;
inline constexpr auto TarvoReadExtendedEEPROMStruct = PlainForm<TarvoReadExtendedEEPROMStruct_M>;

}  // namespace Corvane::VOR
