/*
 * Pairs a pthread condition variable with a pointer to the handle inside the caller's mutex.
 */
#pragma once

#include <pthread.h>

#include "Utilities/Multithreading/Condition.h"

namespace Corvane::Utilities::Multithreading {

class ConditionImpl final : public Condition::Impl {
public:
    explicit ConditionImpl(Mutex& mutex);
    ~ConditionImpl() override;

    // A pthread condition variable must stay at the address where it was initialized, so copying
    // is ruled out.
    ConditionImpl(const ConditionImpl&) = delete;
    ConditionImpl& operator=(const ConditionImpl&) = delete;

    void Signal() override;
    void Broadcast() override;
    bool Wait(std::int32_t timeout) override;

private:
    pthread_cond_t mCondition{};
    pthread_mutex_t* mBoundMutex;  // not owned
};

}  // namespace Corvane::Utilities::Multithreading
