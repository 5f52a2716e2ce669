/*
 * Blocks and wakes threads with a POSIX condition variable that borrows the pthread handle of the
 * mutex given at construction. A timed wait turns its time-out into an absolute deadline, read
 * from the same clock that the variable was initialized with; on two different clocks the deadline
 * would mean nothing. A failed notification or timed wait throws, while running out of time is an
 * ordinary false.
 */
#include "Utilities/Multithreading/ConditionImpl.h"

#include <cerrno>
#include <chrono>
#include <ctime>

#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::Utilities::Multithreading {
namespace {

/// Deadlines on this clock are not moved by a change of the date.
constexpr clockid_t kSteadyClock = CLOCK_MONOTONIC;

int InitializeOnSteadyClock(pthread_cond_t& condition) {
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, kSteadyClock);
    const int result = pthread_cond_init(&condition, &attributes);
    pthread_condattr_destroy(&attributes);
    return result;
}

timespec DeadlineAfter(std::chrono::milliseconds timeout) {
    timespec time{};
    clock_gettime(kSteadyClock, &time);
    // The sum may pass one second, and tv_nsec has to stay below 1,000,000,000. For example,
    // 700,000,000 ns plus 1,500 ms is 2,200,000,000 ns, which adds 2 to the seconds and leaves
    // 200,000,000.
    const auto ahead = std::chrono::nanoseconds(time.tv_nsec) + timeout;
    time.tv_sec += ahead / std::chrono::seconds(1);
    time.tv_nsec = (ahead % std::chrono::seconds(1)).count();
    return time;
}

void Require(bool succeeded, const char* message) {
    if (!succeeded) {
        throw ResourceException(message, "");
    }
}

}  // namespace

SmartPointer<Condition::Impl> Condition::Impl::NewInstance(Mutex& mutex) {
    return std::make_shared<ConditionImpl>(mutex);
}

ConditionImpl::ConditionImpl(Mutex& mutex)
    : mBoundMutex(static_cast<pthread_mutex_t*>(mutex.GetInternalObject())) {
    // When this throws, the destructor does not run, so a variable that was never initialized is
    // not destroyed.
    Require(InitializeOnSteadyClock(mCondition) == 0, "Can't create Condition");
}

// No thread may still be waiting here, since POSIX leaves that undefined.
ConditionImpl::~ConditionImpl() {
    pthread_cond_destroy(&mCondition);
}

void ConditionImpl::Signal() {
    Require(pthread_cond_signal(&mCondition) == 0, "Can't notify one");
}

void ConditionImpl::Broadcast() {
    Require(pthread_cond_broadcast(&mCondition) == 0, "Can't notify all");
}

// The mutex is released while the thread sleeps and is held again on return, after a time-out too.
bool ConditionImpl::Wait(std::int32_t timeout) {
    if (timeout <= 0) {
        pthread_cond_wait(&mCondition, mBoundMutex);
        return true;
    }
    const timespec deadline = DeadlineAfter(std::chrono::milliseconds(timeout));
    const int result = pthread_cond_timedwait(&mCondition, mBoundMutex, &deadline);
    Require(result == 0 || result == ETIMEDOUT, "Can't wait in condition");
    return result == 0;
}

}  // namespace Corvane::Utilities::Multithreading
