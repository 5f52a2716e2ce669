#pragma once

#include <array>
#include <bit>
#include <cstdint>

// Where the fields of `eepromStruct` lie in the instrument. Each is as wide as its type.
namespace Corvane::VOR {

namespace BasicLayout {
inline constexpr std::uint8_t kSerialNumber = 0;
inline constexpr std::uint8_t kMatrix = 4;
inline constexpr std::uint8_t kIntTimeResolution = 40;
inline constexpr std::uint8_t kCalMonFreq = 42;
inline constexpr std::uint8_t kCalRedCount = 44;
inline constexpr std::uint8_t kCalGreenCount = 46;
inline constexpr std::uint8_t kCalBlueCount = 48;
inline constexpr std::uint8_t kCalDate = 50;
inline constexpr std::uint8_t kMatrix2 = 54;
inline constexpr std::uint8_t kCalDate2 = 90;
inline constexpr std::uint8_t kMeasResolution = 94;
inline constexpr std::uint8_t kStationCalibrationDate = 98;
inline constexpr std::uint8_t kWhichCalStation = 102;
inline constexpr std::uint8_t kDarkCurrent = 103;  ///< Integers on `calSOLEN_RGB` and `calSOLEN_LCD`.
inline constexpr std::uint8_t kSolenDataFormat = 115;
inline constexpr std::uint8_t kPodID = 121;          ///< In the compact layout too.
inline constexpr std::uint8_t kEEPROMVersion = 126;  ///< In the compact layout too.
inline constexpr std::size_t kSize = 128;
}  // namespace BasicLayout

/// Follows the basic layout with firmware 600 to 629. The Solen kinds have it in their extended EEPROM.
namespace SecondPage {
inline constexpr std::uint8_t kDarkCurrentFactory = 128;
inline constexpr std::uint8_t kAmbientFactors = 144;
}  // namespace SecondPage

/// Of `kCompactLayoutKinds`. Its matrices are three luminance factors each, which lie apart.
namespace CompactLayout {
inline constexpr std::array<std::uint8_t, 3> kMatrix{0, 28, 32};
inline constexpr std::uint8_t kCalIntTime = 6;
inline constexpr std::uint8_t kSerialNumber = 8;
inline constexpr std::uint8_t kCalDate = 12;
inline constexpr std::array<std::uint8_t, 3> kMatrix2{16, 36, 40};
inline constexpr std::uint8_t kCalDate2 = 24;
inline constexpr std::uint8_t kDarkCurrent = 44;
}  // namespace CompactLayout

// The data versions that introduced a field.
inline constexpr std::uint16_t kVersionWithSecondSlot = 7;
inline constexpr std::uint16_t kVersionWithClockPeriod = 8;
inline constexpr std::uint16_t kVersionWithDarkOffsets = 13;

inline constexpr std::uint16_t kErasedWord = 0xFFFF;
inline constexpr std::uint32_t kErasedLong = 0xFFFF'FFFF;

constexpr bool IsErased(float field) {
    return std::bit_cast<std::uint32_t>(field) == kErasedLong;
}

}  // namespace Corvane::VOR
