#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

#include "Platform/Clock.h"

namespace Simulator {

/// Time that passes only when someone spends it. `SleepFor` spends it and returns at once; `SleepUntil` waits
/// for others to do so, so that background threads never move the clock.
class VirtualClock final : public Corvane::Platform::Clock {
public:
    /// The wall time at construction: 2026-01-15 12:00:00 UTC.
    static constexpr std::int64_t kStartEpochSeconds = 1'768'478'400;

    using SleepHook = std::function<void(std::chrono::nanoseconds)>;

    WallTime WallNow() override;
    SteadyTime SteadyNow() override;
    void SleepFor(std::chrono::nanoseconds duration) override;
    bool SleepUntil(SteadyTime deadline, std::stop_token wake) override;

    void Advance(std::chrono::duration<double> duration);
    std::chrono::nanoseconds Elapsed() const;

    /// The hook runs on the sleeping thread at the start of each `SleepFor`, and may block it.
    void OnSleep(SleepHook hook);

private:
    mutable std::mutex mMutex;
    std::condition_variable_any mAdvanced;
    std::chrono::nanoseconds mElapsed{0};  // guarded by mMutex
    SleepHook mSleepHook;                  // guarded by mMutex
};

}  // namespace Simulator
