/*
 * Implements the driver's pauses and time of day for `Timing::Instance`, with no data members, so
 * that one object serves as well as another.
 */
#pragma once

#include "DeviceDriver/Generic/Utilities/Timing.h"

namespace Corvane::DeviceDriver::Generic::Utilities {

/// `Timing` on the platform layer's clock.
class Timing_Mac final : public Timing {
public:
    void DeviceDriverSleep(std::uint32_t milliseconds) override;
    TIME_CONTAINER GetActualTime() override;
    double GetDiffTime(const TIME_CONTAINER& since) override;
    std::int64_t GetActualTimeStamp() override;
};

}  // namespace Corvane::DeviceDriver::Generic::Utilities
