/*
 * Checks the thread, mutex and condition wrappers with real threads and short real waits. In the
 * mutex and condition tests the helper threads are joined when their jthread or async future
 * leaves scope. The tests on ownership watch an object through a weak pointer or a flag, so that
 * they see when it really goes away. The last test pins the messages of the parts that report
 * themselves as not implemented.
 */
#include <atomic>
#include <deque>
#include <future>
#include <numeric>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "Support/Expect.h"
#include "Support/Process.h"
#include "Utilities/Concurrent/Thread.h"
#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Multithreading/Condition.h"
#include "Utilities/Multithreading/LockableImpl.h"

namespace Corvane::Utilities::Multithreading {
namespace {

using namespace std::chrono_literals;
using Concurrent::Thread;

TEST(Thread, DropsWhatItsBodyThrows) {
    bool ran = false;
    Thread thread(
        [](void* flag) {
            *static_cast<bool*>(flag) = true;
            // An int is no std::exception, so the wrapper has to catch everything; an exception
            // that left the thread's function would end the process.
            throw 1;
        },
        &ran);
    thread.Join();
    EXPECT_TRUE(ran);
}

TEST(Thread, RunsOnWithItsAdapterWhenDroppedUnjoined) {
    struct Waiter : Concurrent::ThreadAdapterBase {
        void operator()() override { release.wait(); }
        std::future<void> release;
    };
    std::promise<void> release;
    auto waiter = std::make_shared<Waiter>();
    waiter->release = release.get_future();
    const std::weak_ptr<Waiter> watched = waiter;

    // The returned thread is dropped at once and the only shared pointer has been moved in, so
    // from here on the running thread alone can keep the adapter alive.
    Thread::Impl::NewInstance(std::move(waiter));
    EXPECT_FALSE(watched.expired());
    release.set_value();
    // The body returns some time after the promise is set, hence the polling instead of a single
    // check.
    EXPECT_TRUE(Testing::Eventually([&] { return watched.expired(); }));
}

TEST(Mutex, TryLockGivesUpOnAHeldMutexAndGetsAReleasedOne) {
    Mutex mutex("test");
    ASSERT_TRUE(mutex.TryLock(0));
    EXPECT_FALSE(mutex.TryLock(-5));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(mutex.TryLock(5));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 5ms);

    // Whether the waiter tries before or after the unlock below, it gets the mutex well within its
    // 10 seconds. Its future blocks in its destructor, before the mutex is destroyed.
    auto waiter = std::async(std::launch::async, [&] {
        ASSERT_TRUE(mutex.TryLock(10'000));
        mutex.Unlock();
    });
    mutex.Unlock();
}

TEST(Mutex, OutlivesItsHolder) {
    std::optional<Mutex> mutex("test");
    std::promise<void> locked;
    bool holderFinished = false;
    // The address is taken before the thread starts, so the holder does not touch the optional
    // while it is being reset.
    const std::jthread holder([&, system = &*mutex] {
        const ScopedLock lock(*system);
        locked.set_value();
        std::this_thread::sleep_for(5ms);
        holderFinished = true;
    });
    locked.get_future().wait();
    // The destructor has to wait for the holder, which sets its flag before its lock is released.
    mutex.reset();
    EXPECT_TRUE(holderFinished);
}

TEST(Condition, TimesOutAndKeepsNoEarlierSignal) {
    Mutex mutex("test");
    const auto condition = Condition::Impl::NewInstance(mutex);
    const ScopedLock lock(mutex);
    condition->Broadcast();
    EXPECT_FALSE(condition->Wait(2));
}

TEST(Condition, CarriesEveryItemFromAProducerToAConsumer) {
    Mutex mutex("test");
    const auto notFull = Condition::Impl::NewInstance(mutex);
    const auto notEmpty = Condition::Impl::NewInstance(mutex);
    std::deque<int> queue;
    std::vector<int> sent(2000);
    std::iota(sent.begin(), sent.end(), 0);

    const std::jthread producer([&] {
        for (const int item : sent) {
            const ScopedLock lock(mutex);
            // The size is checked again after each wait, so a return without room does no harm.
            while (queue.size() == 3) {
                notFull->Wait(0);
            }
            queue.push_back(item);
            notEmpty->Signal();
        }
    });
    std::vector<int> received;
    while (received.size() < sent.size()) {
        const ScopedLock lock(mutex);
        while (queue.empty()) {
            notEmpty->Wait(1500);
        }
        received.push_back(queue.front());
        queue.pop_front();
        notFull->Signal();
    }
    EXPECT_EQ(received, sent);
}

TEST(Placeholders, SayThatTheyAreNotImplemented) {
    // The override makes the class concrete; the expected exception comes from constructing it.
    struct Section : CriticalSection {
        void* GetInternalObject() override { return nullptr; }
    };
    EXPECT_FAILURE(Section(), std::runtime_error, "CriticalSection: not yet implemented");
    EXPECT_FAILURE(Semaphore::NewInstance("test", 3)->Unlock(), std::runtime_error,
                   "SemaphoreImpl::Unlock: not yet implemented");
}

}  // namespace
}  // namespace Corvane::Utilities::Multithreading
