#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include <malloc.h>

#include "Support/Process.h"
#include "Survival/Rigs.h"

#ifdef QX_SANITIZED
#include <sanitizer/allocator_interface.h>
#endif

// Many measurements, and many losses of the instrument, leave the process as they found it: no memory, thread
// or file descriptor piles up.

namespace Testing {
namespace {

// Ten thousand measurements and a thousand reconnections, also under the sanitizers, which take a few
// seconds for them.
constexpr std::size_t kRounds = 10;
constexpr std::size_t kMeasurementsPerRound = 1000;
constexpr std::size_t kReconnectsPerRound = 100;

/// Texts such as the last error and its trace differ in length from one failure to the next, and keep what
/// they once held. A leak of one byte in every measurement, or of 8 in every reconnection, exceeds it.
constexpr std::size_t kHeapAllowance = 4096;

#ifdef QX_SANITIZED
std::size_t HeapInUse() {
    return __sanitizer_get_current_allocated_bytes();
}
#else
// The allocator's own figures move with the caches of every thread that the reconnections start and join,
// so the heap is what is allocated with `new` and not yet deleted.
std::atomic<std::size_t> gLiveBytes = 0;

std::size_t HeapInUse() {
    return gLiveBytes;
}
#endif

struct Usage {
    std::size_t heap = 0;
    std::size_t threads = 0;
    std::size_t descriptors = 0;
};

/// The heap last: the thread sanitizer allocates when the count starts the process's first thread.
Usage Now() {
    const std::size_t threads = ThreadCount();
    return {HeapInUse(), threads, FileDescriptorCount()};
}

void ExpectFlat(const Usage& before, const Usage& after) {
    EXPECT_LE(after.heap, before.heap + kHeapAllowance) << "heap grew from " << before.heap;
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_EQ(after.descriptors, before.descriptors);
    testing::Test::RecordProperty("heap before", static_cast<int>(before.heap));
    testing::Test::RecordProperty("heap after", static_cast<int>(after.heap));
    testing::Test::RecordProperty("threads", static_cast<int>(after.threads));
    testing::Test::RecordProperty("descriptors", static_cast<int>(after.descriptors));
}

/// Measures and reconnects for a round to warm up: the allocators' and the sanitizers' caches grow only so
/// far. Then does so for all rounds, and compares.
template <typename Rig>
void Soak(Rig& rig, const std::function<void()>& reconnect) {
    const auto round = [&] {
        rig.MeasureRepeatedly(kMeasurementsPerRound);
        for (std::size_t i = 0; i < kReconnectsPerRound && !testing::Test::HasFatalFailure(); ++i) {
            reconnect();
        }
    };
    round();
    const Usage before = Now();
    for (std::size_t i = 0; i < kRounds && !testing::Test::HasFatalFailure(); ++i) {
        round();
    }
    ExpectFlat(before, Now());
}

std::atomic<int> gLosses = 0;

TEST(Soak, Spectrophotometer) {
    SpectrophotometerRig rig;
    auto& instrument = rig.Instrument();
    QX_RegisterDeviceMessageHandler([](QX_DeviceMessage message, const char* /*serialNumber*/) {
        gLosses += message == QX_DisconnectedMessage ? 1 : 0;
    });
    // The reconnected instrument measures at once: its spot calibration has reached its EEPROM.
    Soak(rig, [&] {
        const int losses = gLosses;
        instrument.Unplug();
        ASSERT_TRUE(Eventually([&] { return gLosses == losses + 1; })) << "the loss goes unreported";
        ASSERT_EQ(QX_TriggerMeasurement(), QX_DeviceNotConnected);
        instrument.PlugIn();
        ASSERT_EQ(QX_TriggerMeasurement(), QX_NoError) << LastError();
    });
}

TEST(Soak, Colorimeter) {
    ColorimeterRig rig;
    auto& instrument = rig.Instrument();
    Soak(rig, [&] {
        instrument.Unplug();
        ASSERT_NE(QX_TriggerMeasurement(), QX_NoError);
        instrument.PlugIn();
        ASSERT_EQ(QX_TriggerMeasurement(), QX_NoError) << LastError();
    });
}

}  // namespace
}  // namespace Testing

#ifndef QX_SANITIZED
// Every other form of `new` and `delete` comes down to these.

void* operator new(std::size_t size) {
    void* const block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    Testing::gLiveBytes += malloc_usable_size(block);
    return block;
}

void operator delete(void* block) noexcept {
    if (block != nullptr) {
        Testing::gLiveBytes -= malloc_usable_size(block);
        std::free(block);
    }
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    operator delete(block);
}
#endif
