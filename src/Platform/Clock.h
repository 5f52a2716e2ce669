#pragma once

#include <chrono>
#include <stop_token>

namespace Corvane::Platform {

/// The source of every pause and time stamp in the library. Callable from any thread; nothing here fails.
class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;
    using SteadyTime = std::chrono::steady_clock::time_point;

    /// For dates. It may jump.
    virtual WallTime WallNow() = 0;

    /// For time-outs. It never goes back.
    virtual SteadyTime SteadyNow() = 0;

    /// Blocks for the whole duration, whatever signals arrive.
    virtual void SleepFor(std::chrono::nanoseconds duration) = 0;

    /// For background threads: blocks until the deadline (true) or until its owner requests a stop (false).
    virtual bool SleepUntil(SteadyTime deadline, std::stop_token wake) = 0;

    /// Whole seconds since 1970-01-01 00:00:00 UTC.
    std::int64_t EpochSeconds() {
        return std::chrono::floor<std::chrono::seconds>(WallNow().time_since_epoch()).count();
    }

protected:
    ~Clock() = default;
};

}  // namespace Corvane::Platform
