/*
 * Checks the number conversion that clamps instead of overflowing, and the clock's sleeps when
 * signals or a stop request arrive in the middle. The sleeps run on real threads and in real time.
 */
#include <csignal>
#include <limits>
#include <thread>

#include <gtest/gtest.h>
#include <pthread.h>

#include "Platform/SaturatingCast.h"
#include "Platform/SystemClock.h"

namespace Corvane::Platform {
namespace {

using namespace std::chrono_literals;

TEST(SaturatingCast, TruncatesInRangeAndClampsOutsideIt) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const std::pair<float, std::int32_t> cases[] = {
        {-2.9f, -2},
        {2147483520.0f, 2147483520},
        {2147483648.0f, INT32_MAX},
        {kInfinity, INT32_MAX},
        {-3e9f, INT32_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(SaturatingCast<std::int32_t>(value), expected) << value;
    }
    EXPECT_EQ(SaturatingCast<std::uint16_t>(-0.5), 0);
    EXPECT_EQ(SaturatingCast<std::uint16_t>(-1), 0);
    EXPECT_EQ(SaturatingCast<std::int32_t>(UINT64_MAX), INT32_MAX);
}

TEST(SystemClock, SleepsTheWholeTimeThroughSignals) {
    const auto previous = std::signal(SIGUSR1, [](int) {});
    SystemClock clock;
    const auto start = clock.SteadyNow();
    std::thread sleeper([&] { clock.SleepFor(30ms); });
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(1ms);
        // The signals come early in the 30 ms, each able to interrupt the sleep, which must then
        // go on for the remainder.
        pthread_kill(sleeper.native_handle(), SIGUSR1);
    }
    sleeper.join();
    std::signal(SIGUSR1, previous);

    EXPECT_GE(clock.SteadyNow() - start, 30ms);
}

TEST(SystemClock, TellsADeadlineFromBeingWoken) {
    SystemClock clock;
    EXPECT_TRUE(clock.SleepUntil(clock.SteadyNow() + 1ms, {}));

    // Woken as it begins to sleep, which is where the standard library's own answer can be wrong.
    for (int i = 0; i < 100; ++i) {
        // The jthread is destroyed at the end of each round, which requests the stop and joins. A
        // missed request would hang for 24 hours.
        const std::jthread sleeper([&](const std::stop_token& wake) {
            EXPECT_FALSE(clock.SleepUntil(clock.SteadyNow() + 24h, wake));
        });
    }
}

}  // namespace
}  // namespace Corvane::Platform
