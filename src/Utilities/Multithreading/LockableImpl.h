#pragma once

#include <pthread.h>

#include "Utilities/Multithreading/Mutex.h"

namespace Corvane::Utilities::Multithreading {

/// A POSIX mutex. Unlocking is left to the derived class.
template <typename Base>
class MacLockable : public Base {
public:
    explicit MacLockable(std::string name);
    ~MacLockable() override;

    MacLockable(const MacLockable&) = delete;
    MacLockable& operator=(const MacLockable&) = delete;

    void Lock() override;
    bool TryLock(std::int32_t timeout) override;
    void* GetInternalObject() override { return &mMutex; }

protected:
    pthread_mutex_t mMutex{};

private:
    std::string mName;  // tells mutexes apart in a debugger
};

extern template class MacLockable<SynchronizationObject::Impl>;

class MutexImpl final : public MacLockable<SynchronizationObject::Impl> {
public:
    using MacLockable::MacLockable;

    void Unlock() override;
};

/// A placeholder that ignores its count.
class SemaphoreImpl final : public MacLockable<SynchronizationObject::Impl> {
public:
    SemaphoreImpl(int /*count*/, const std::string& name) : MacLockable(name) {}

    void Unlock() override;
};

/// A placeholder: every operation throws, and so does the constructor.
class CriticalSection : public SynchronizationObject::Impl {
public:
    CriticalSection();

    void Lock() override;
    bool TryLock(std::int32_t timeout) override;
    void Unlock() override;
};

}  // namespace Corvane::Utilities::Multithreading
