#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "Colorimeter/Model.h"

// What the factory found out about the sensors, which is the truth, and how it wrote that into the EEPROM.
namespace Simulator::Display {

inline constexpr std::uint32_t kSerialNumber = 271828;
inline constexpr std::uint32_t kFirstSlotDate = 1'700'000'000;
inline constexpr std::uint32_t kSecondSlotDate = 1'690'000'000;
inline constexpr std::uint32_t kStationDate = 1'680'000'000;

// From the edges within each channel's calibration time to XYZ in foot-lamberts. The filters only come near
// the CIE observer, so each sort of screen needs its own.
inline constexpr Matrix kLcdMatrix{0.0092, 0.0007, 0.0011, 0.0005, 0.0098, 0.0002, 0.0001, -0.0003, 0.0110};
inline constexpr Matrix kCrtMatrix{0.0086, 0.0010, 0.0013, 0.0008, 0.0093, 0.0001, 0.0002, -0.0001, 0.0102};
/// The rows of the mean of both, times these, give foot-candles behind the diffuser.
inline constexpr Triple kAmbientFactors{2.6, 2.5, 2.3};

/// Foot-lamberts per edge in a second, of a meter with one sensor.
inline constexpr double kLuminanceFactor = 0.02;
/// The same of kind 21 on a CRT.
inline constexpr double kCrtLuminanceFactor = 0.023;
/// Foot-lamberts per edge in the calibration time: high, mid and low range.
inline constexpr Triple kRangeFactors{0.05, 0.005, 0.0005};

/// The seconds in which each channel's edges are counted for the matrices and factors above.
Triple CalibrationTimes(const Model& model);

/// The edges that each channel gives in its calibration time without light.
Triple FactoryDarkCurrent(const Model& model);

/// 256 bytes of data version 13, with both slots in use: LCD in the first, CRT in the second.
std::vector<std::uint8_t> FactoryEeprom(const Model& model);

/// Where the host stores the three dark offsets that it measures, as floats: the one field of the image that
/// it may rewrite in use.
std::size_t DarkCurrentAddress(const Model& model);

/// 65536 bytes on kinds 10 and 11, else none.
std::vector<std::uint8_t> FactoryExtendedEeprom(const Model& model);

/// The lowest `width` bytes, the most significant first.
std::vector<std::uint8_t> IntegerBytes(std::uint32_t value, std::size_t width = 4);

inline std::vector<std::uint8_t> FloatBytes(double value) {
    return IntegerBytes(std::bit_cast<std::uint32_t>(static_cast<float>(value)));
}

}  // namespace Simulator::Display
