#include "Utilities/Multithreading/LockableImpl.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::Utilities::Multithreading {
namespace {

/// Misuse of an error-checking mutex is reported, where the default kind would hang.
int InitializeErrorChecking(pthread_mutex_t& mutex) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
    const int result = pthread_mutex_init(&mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    return result;
}

/// About a thousandth of the time-out.
std::chrono::microseconds PauseBetweenAttempts(std::int32_t timeout) {
    return std::chrono::microseconds(timeout > 100'000 ? 1'000'000 : std::max(timeout, 10));
}

}  // namespace

template <typename Base>
MacLockable<Base>::MacLockable(std::string name) try : mName(std::move(name)) {
    if (InitializeErrorChecking(mMutex) != 0) {
        throw ResourceException("Can't create mutex.", "");
    }
}
OPERATION_BOUNDARY("MacLockable")

template <typename Base>
MacLockable<Base>::~MacLockable() {
    pthread_mutex_destroy(&mMutex);
}

template <typename Base>
void MacLockable<Base>::Lock() try {
    if (pthread_mutex_lock(&mMutex) != 0) {
        throw ResourceException("Can't lock mutex.", "");
    }
}
OPERATION_BOUNDARY("MacLockable")

// This waits for another thread, not for an instrument, so it runs on real time and not on the library's
// clock.
template <typename Base>
bool MacLockable<Base>::TryLock(std::int32_t timeout) try {
    if (timeout <= 0) {
        return pthread_mutex_trylock(&mMutex) == 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    do {
        const int result = pthread_mutex_trylock(&mMutex);
        if (result == 0) {
            return true;
        }
        if (result == EDEADLK) {
            throw ResourceException("Can't TryLock mutex with timeout.", "");
        }
        std::this_thread::sleep_for(PauseBetweenAttempts(timeout));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}
OPERATION_BOUNDARY("MacLockable")

template class MacLockable<SynchronizationObject::Impl>;

void MutexImpl::Unlock() try {
    if (pthread_mutex_unlock(&mMutex) != 0) {
        throw ResourceException("Can't unlock mutex.", "");
    }
}
OPERATION_BOUNDARY("MutexImpl")

std::unique_ptr<SynchronizationObject::Impl> Mutex::NewInstance(const std::string& name) {
    return std::make_unique<MutexImpl>(name);
}

// The wait has to come before any base is destroyed, because the holder still unlocks through them.
Mutex::~Mutex() {
    auto* mutex = static_cast<pthread_mutex_t*>(GetInternalObject());
    // For a holder on this thread the lock fails, and the unlock does the work.
    pthread_mutex_lock(mutex);
    pthread_mutex_unlock(mutex);
}

void SemaphoreImpl::Unlock() {
    throw std::runtime_error("SemaphoreImpl::Unlock: not yet implemented");
}

std::unique_ptr<SynchronizationObject::Impl> Semaphore::NewInstance(const std::string& name, int count) {
    return std::make_unique<SemaphoreImpl>(count, name);
}

CriticalSection::CriticalSection() {
    throw std::runtime_error("CriticalSection: not yet implemented");
}

void CriticalSection::Lock() {
    throw std::runtime_error("CriticalSection::Lock not yet implemented");
}

bool CriticalSection::TryLock(std::int32_t /*timeout*/) {
    throw std::runtime_error("CriticalSection::TryLock: not yet implemented");
}

void CriticalSection::Unlock() {
    throw std::runtime_error("CriticalSection::Unlock not yet implemented");
}

}  // namespace Corvane::Utilities::Multithreading
