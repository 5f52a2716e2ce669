#pragma once

#include <cstddef>
#include <cstdint>

#include "DeviceDriver/Generic/Configuration/PropertyValues.h"

// The constants of the spectrophotometer's USB protocol.

namespace Corvane::DeviceDriver::qx::LowLevel {

enum PontaroPipeTYPE : std::int16_t {
    PIPE_CONTROL = 0,
    PIPE_DATA_IN = 2,    ///< Readings and EEPROM contents.
    PIPE_DATA_OUT = 3,   ///< Bytes for the EEPROM.
    PIPE_BUTTON_IN = 4,  ///< One byte for each press.
};

enum PontaroRequestTYPE : std::uint8_t {
    REQ_MEASURE = 0xC0,
    REQ_SET_MEASURE_PARAMETERS = 0xC1,
    REQ_GET_MEASURE_PARAMETERS = 0xC2,
    REQ_WRITE_EEPROM = 0xC3,
    REQ_READ_EEPROM = 0xC4,
    REQ_WRITE_CPLD = 0xC7,
    REQ_READ_CPLD = 0xC8,
    REQ_GET_MISC = 0xC9,
    REQ_RESET = 0xCA,
    REQ_SET_MEASURE_MODE = 0xCF,
    REQ_GET_MEASURE_MODE = 0xD1,
};

enum PontaroResetTYPE : std::uint16_t {
    RESET_HIGH_POWER = 1,
    RESET_AFTER_ERROR = 7,
    RESET_STANDARD = 31,
};

/// A big-endian word for each pixel.
inline constexpr std::size_t kBytesPerReading = kPixelCount * sizeof(std::uint16_t);

/// The host stops listening to a scan after this many readings.
inline constexpr std::size_t kMaxScanReadings = 5000;

// The texts of a transfer that failed, ran out of time or fell short.
inline constexpr const char* kDeviceIoFailed = "Device IO failed\n";
inline constexpr const char* kDeviceReadFailed = "Device read failed\n";
inline constexpr const char* kDeviceWriteFailed = "Device write failed\n";

}  // namespace Corvane::DeviceDriver::qx::LowLevel
