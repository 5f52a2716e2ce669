#include "Bench/VirtualClock.h"

namespace Simulator {

VirtualClock::WallTime VirtualClock::WallNow() {
    return WallTime(std::chrono::seconds(kStartEpochSeconds)) +
           std::chrono::floor<WallTime::duration>(Elapsed());
}

VirtualClock::SteadyTime VirtualClock::SteadyNow() {
    return SteadyTime(Elapsed());
}

void VirtualClock::SleepFor(std::chrono::nanoseconds duration) {
    std::unique_lock lock(mMutex);
    const SleepHook hook = mSleepHook;
    lock.unlock();
    if (hook) {
        hook(duration);
    }
    Advance(duration);
}

bool VirtualClock::SleepUntil(SteadyTime deadline, std::stop_token wake) {
    std::unique_lock lock(mMutex);
    return mAdvanced.wait(lock, wake, [&] { return SteadyTime(mElapsed) >= deadline; });
}

void VirtualClock::Advance(std::chrono::duration<double> duration) {
    const std::scoped_lock lock(mMutex);
    mElapsed += std::chrono::round<std::chrono::nanoseconds>(duration);
    mAdvanced.notify_all();
}

std::chrono::nanoseconds VirtualClock::Elapsed() const {
    const std::scoped_lock lock(mMutex);
    return mElapsed;
}

void VirtualClock::OnSleep(SleepHook hook) {
    const std::scoped_lock lock(mMutex);
    mSleepHook = std::move(hook);
}

}  // namespace Simulator
