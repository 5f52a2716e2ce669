#pragma once

#include <cstdint>

namespace Corvane::DeviceDriver::Generic::Utilities {

/// Seconds, modulo 2^32, and microseconds. The arithmetic expects, and gives, microseconds under a million.
class PrecisionTime {
public:
    PrecisionTime() = default;
    PrecisionTime(std::uint32_t seconds, std::uint32_t microseconds)
        : mSeconds(seconds), mMicroseconds(microseconds) {}

    PrecisionTime operator+(const PrecisionTime& other) const;
    PrecisionTime operator-(const PrecisionTime& other) const;
    bool operator==(const PrecisionTime& other) const = default;

private:
    std::uint32_t mSeconds = 0;
    std::uint32_t mMicroseconds = 0;
};

}  // namespace Corvane::DeviceDriver::Generic::Utilities
