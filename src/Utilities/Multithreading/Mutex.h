#pragma once

#include <cstdint>
#include <string>

#include "Utilities/Tools/SmartPointer.h"

namespace Corvane::Utilities::Multithreading {

class Lockable {
public:
    virtual ~Lockable() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

class TryLockable : public Lockable {
public:
    /// Tries for so many milliseconds of real time, or just once for 0 or less.
    virtual bool TryLock(std::int32_t timeout) = 0;
};

class SynchronizationObject : public TryLockable {
public:
    class Impl {
    public:
        virtual ~Impl() = default;
        virtual void Lock() = 0;
        virtual bool TryLock(std::int32_t timeout) = 0;
        virtual void Unlock() = 0;

        /// The system's lock, for a condition to bind to.
        virtual void* GetInternalObject() = 0;
    };

    explicit SynchronizationObject(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

    void Lock() override { mImpl->Lock(); }
    void Unlock() override { mImpl->Unlock(); }
    bool TryLock(std::int32_t timeout) override { return mImpl->TryLock(timeout); }

    void* GetInternalObject() { return mImpl->GetInternalObject(); }

private:
    SmartPointer<Impl> mImpl;
};

/// Not recursive: for its holder `Lock` throws `ResourceException`, and `TryLock` answers false after the
/// time-out. Its destructor waits for another thread that holds it.
class Mutex : public SynchronizationObject {
public:
    static std::unique_ptr<Impl> NewInstance(const std::string& name);

    explicit Mutex(const std::string& name) : SynchronizationObject(NewInstance(name)) {}
    ~Mutex() override;

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
};

/// A placeholder: what it creates locks like a mutex and cannot be unlocked.
class Semaphore {
public:
    static std::unique_ptr<SynchronizationObject::Impl> NewInstance(const std::string& name, int count);
};

/// Holds a lock for a scope.
class [[nodiscard]] ScopedLock {
public:
    explicit ScopedLock(Lockable& lock) : mLock(lock) { mLock.Lock(); }
    ~ScopedLock() { mLock.Unlock(); }

    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Lockable& mLock;
};

}  // namespace Corvane::Utilities::Multithreading
