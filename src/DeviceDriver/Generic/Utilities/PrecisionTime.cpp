/*
 * Adds and subtracts times, moving whole seconds between the two fields.
 */
#include "DeviceDriver/Generic/Utilities/PrecisionTime.h"

namespace Corvane::DeviceDriver::Generic::Utilities {
namespace {

constexpr std::uint32_t kMicrosecondsPerSecond = 1'000'000;

}  // namespace

PrecisionTime PrecisionTime::operator+(const PrecisionTime& other) const {
    // 700000 + 600000 carries one second and leaves 300000.
    const std::uint32_t microseconds = mMicroseconds + other.mMicroseconds;
    return {mSeconds + other.mSeconds + microseconds / kMicrosecondsPerSecond,
            microseconds % kMicrosecondsPerSecond};
}

PrecisionTime PrecisionTime::operator-(const PrecisionTime& other) const {
    // 5 s 200000 less 3 s 700000 borrows one second, giving 1 s 500000. A larger `other` wraps the
    // seconds.
    const std::uint32_t borrow = mMicroseconds < other.mMicroseconds ? 1 : 0;
    return {mSeconds - other.mSeconds - borrow,
            mMicroseconds + borrow * kMicrosecondsPerSecond - other.mMicroseconds};
}

}  // namespace Corvane::DeviceDriver::Generic::Utilities
