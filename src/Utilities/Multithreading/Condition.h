#pragma once

#include "Utilities/Multithreading/Mutex.h"

namespace Corvane::Utilities::Multithreading {

class Condition {
public:
    /// A condition variable, bound for good to one mutex, which has to outlive it.
    class Impl {
    public:
        static SmartPointer<Impl> NewInstance(Mutex& mutex);

        virtual ~Impl() = default;
        virtual void Signal() = 0;
        virtual void Broadcast() = 0;

        /// With the mutex held: waits for so many milliseconds of real time, or for ever for 0 or less. False
        /// when the time ran out. It may wake without cause, so callers test their state in a loop.
        virtual bool Wait(std::int32_t timeout) = 0;
    };
};

}  // namespace Corvane::Utilities::Multithreading
