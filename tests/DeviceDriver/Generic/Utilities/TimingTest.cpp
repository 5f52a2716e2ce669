/*
 * Checks pauses and time differences against the bench's virtual clock, and the carry between the
 * two parts of a precision time.
 */
#include <gtest/gtest.h>

#include "Bench/Bench.h"
#include "DeviceDriver/Generic/Utilities/PrecisionTime.h"
#include "DeviceDriver/Generic/Utilities/Timing.h"

namespace Corvane::DeviceDriver::Generic::Utilities {
namespace {

TEST(Timing, PausesAndTellsTheTimeOnTheLibrarysClock) {
    Simulator::Bench bench;
    const auto timing = Timing::Instance();
    TIME_CONTAINER start = timing->GetActualTime();
    EXPECT_EQ(start.year, 2026);
    EXPECT_EQ(start.month, 1);
    EXPECT_EQ(start.timeStamp, Simulator::VirtualClock::kStartEpochSeconds);

    // More microseconds than 32 bits hold.
    timing->DeviceDriverSleep(5'000'000);
    EXPECT_EQ(timing->GetDiffTime(start), 5000.0);
    start.millisecond = 250;
    EXPECT_EQ(timing->GetDiffTime(start), 4999.75);
}

TEST(PrecisionTime, CarriesAndBorrows) {
    EXPECT_EQ(PrecisionTime(1, 999'999) + PrecisionTime(0, 1), PrecisionTime(2, 0));
    EXPECT_EQ(PrecisionTime(2, 0) - PrecisionTime(0, 1), PrecisionTime(1, 999'999));
    // A negative result wraps in the unsigned seconds: -1.5 s is -2 s plus 500,000 microseconds,
    // and -2 becomes 2^32 - 2.
    EXPECT_EQ(PrecisionTime(1, 0) - PrecisionTime(2, 500'000), PrecisionTime(4'294'967'294, 500'000));
}

}  // namespace
}  // namespace Corvane::DeviceDriver::Generic::Utilities
