/*
 * Sleeps and tells the time through the platform layer's clock. `GetActualTimeStamp` is the one
 * source of the present time: `GetActualTime` splits its value into local calendar fields, and
 * `GetDiffTime` builds on that.
 */
#include "DeviceDriver/Generic/Utilities/Timing_Mac.h"

#include <ctime>

#include "Platform/SaturatingCast.h"
#include "Platform/Services.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Utilities {

// Makes a new object for each call.
SmartPointer<Timing> Timing::Instance() try { return std::make_shared<Timing_Mac>(); }
OPERATION_BOUNDARY("Timing")

void Timing_Mac::DeviceDriverSleep(std::uint32_t milliseconds) try {
    Platform::TheClock().SleepFor(std::chrono::milliseconds(milliseconds));
}
OPERATION_BOUNDARY("Timing_Mac")

TIME_CONTAINER Timing_Mac::GetActualTime() try {
    // The fields and `timeStamp` both come from this one value, so they name the same second.
    const auto now = SaturatingCast<std::time_t>(GetActualTimeStamp());
    std::tm local{};
    localtime_r(&now, &local);
    // `tm` counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    TIME_CONTAINER time{.year = SaturatingCast<std::uint16_t>(local.tm_year + 1900),
                        .month = static_cast<std::uint8_t>(local.tm_mon + 1),
                        .day = static_cast<std::uint8_t>(local.tm_mday),
                        .hour = static_cast<std::uint8_t>(local.tm_hour),
                        .minute = static_cast<std::uint8_t>(local.tm_min),
                        .second = static_cast<std::uint8_t>(local.tm_sec)};
    SetTime(now, time);
    return time;
}
OPERATION_BOUNDARY("Timing_Mac")

double Timing_Mac::GetDiffTime(const TIME_CONTAINER& since) try {
    const TIME_CONTAINER now = GetActualTime();
    const double seconds = static_cast<double>(GetTime(now)) - static_cast<double>(GetTime(since));
    // Stamps 103 and 100, with 250 ms in `since`, give 3 - 0.25 = 2.75.
    return seconds + (now.millisecond - since.millisecond) / 1000.0;
}
OPERATION_BOUNDARY("Timing_Mac")

std::int64_t Timing_Mac::GetActualTimeStamp() {
    return Platform::TheClock().EpochSeconds();
}

}  // namespace Corvane::DeviceDriver::Generic::Utilities
