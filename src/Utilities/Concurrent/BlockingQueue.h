#pragma once

#include <deque>

#include "Utilities/Multithreading/Condition.h"

namespace Corvane::Utilities::Concurrent {

/// First in, first out, between any threads.
template <typename T>
class BlockingQueue {
public:
    static constexpr std::size_t kUnbounded = 0;

    explicit BlockingQueue(std::size_t capacity = kUnbounded) : mCapacity(capacity) {}

    /// Waits while the queue is full.
    void Push(T item) {
        const Multithreading::ScopedLock lock(mMutex);
        while (mCapacity != kUnbounded && mItems.size() == mCapacity) {
            mNotFull->Wait(kForEver);
        }
        mItems.push_back(std::move(item));
        mNotEmpty->Signal();
    }

    /// Waits while the queue is empty.
    T Pop() {
        const Multithreading::ScopedLock lock(mMutex);
        while (mItems.empty()) {
            mNotEmpty->Wait(kForEver);
        }
        T item = std::move(mItems.front());
        mItems.pop_front();
        mNotFull->Signal();
        return item;
    }

private:
    using Condition = Multithreading::Condition::Impl;

    static constexpr std::int32_t kForEver = 0;

    const std::size_t mCapacity;
    std::deque<T> mItems;  // guarded by mMutex
    Multithreading::Mutex mMutex{"BlockingQueueMutex"};
    SmartPointer<Condition> mNotFull = Condition::NewInstance(mMutex);
    SmartPointer<Condition> mNotEmpty = Condition::NewInstance(mMutex);
};

}  // namespace Corvane::Utilities::Concurrent
