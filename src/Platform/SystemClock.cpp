#include "Platform/SystemClock.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Corvane::Platform {

Clock::WallTime SystemClock::WallNow() {
    return std::chrono::system_clock::now();
}

Clock::SteadyTime SystemClock::SteadyNow() {
    return std::chrono::steady_clock::now();
}

void SystemClock::SleepFor(std::chrono::nanoseconds duration) {
    std::this_thread::sleep_until(SteadyNow() + duration);
}

bool SystemClock::SleepUntil(SteadyTime deadline, std::stop_token wake) {
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    woken.wait_until(lock, wake, deadline, [&wake] { return wake.stop_requested(); });
    // The token decides, not the wait's result: for a stop that comes as the wait begins, this standard
    // library answers as for a deadline.
    return !wake.stop_requested();
}

}  // namespace Corvane::Platform
