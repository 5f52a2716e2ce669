#pragma once

#include <cstdint>

#include "Utilities/Tools/SmartPointer.h"

namespace Corvane::DeviceDriver::Generic::Utilities {

/// One instant, as local calendar time and as a time stamp.
struct TIME_CONTAINER {
    std::uint16_t year = 0;
    std::uint8_t month = 0;  ///< January is 1.
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint16_t millisecond = 0;
    std::int64_t timeStamp = 0;  ///< Seconds since the epoch.
};

/// The driver's pauses and time of day. It has no state, and any thread may use it.
class Timing {
public:
    static SmartPointer<Timing> Instance();

    virtual ~Timing() = default;

    /// Blocks the calling thread for the whole time.
    virtual void DeviceDriverSleep(std::uint32_t milliseconds) = 0;

    /// In whole seconds: `millisecond` is 0.
    virtual TIME_CONTAINER GetActualTime() = 0;

    /// The seconds since then, from `timeStamp` and `millisecond` alone; negative for the future.
    virtual double GetDiffTime(const TIME_CONTAINER& since) = 0;

    virtual std::int64_t GetActualTimeStamp() = 0;

    virtual std::int64_t GetTime(const TIME_CONTAINER& time) { return time.timeStamp; }
    virtual void SetTime(std::int64_t timeStamp, TIME_CONTAINER& time) { time.timeStamp = timeStamp; }
};

}  // namespace Corvane::DeviceDriver::Generic::Utilities

namespace Corvane::DeviceDriver {
using Generic::Utilities::Timing;
}  // namespace Corvane::DeviceDriver
