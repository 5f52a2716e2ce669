#pragma once

#include "Utilities/Tools/SmartPointer.h"

namespace Corvane::Utilities::Concurrent {

/// The body of a thread.
class ThreadAdapterBase {
public:
    virtual ~ThreadAdapterBase() = default;
    virtual void operator()() = 0;
};

class SimpleThreadAdapter final : public ThreadAdapterBase {
public:
    SimpleThreadAdapter(void (*function)(void*), void* argument) : mFunction(function), mArgument(argument) {}

    void operator()() override { mFunction(mArgument); }

private:
    void (*mFunction)(void*);
    void* mArgument;  // not owned
};

/// A thread that runs from construction until its body returns; whatever the body throws is dropped. Its
/// owner tells the body to finish and joins it. Destroyed without a join, it is detached.
class Thread {
public:
    class Impl {
    public:
        static SmartPointer<Impl> NewInstance(void (*function)(void*), void* argument);
        static SmartPointer<Impl> NewInstance(const SmartPointer<ThreadAdapterBase>& adapter);

        virtual ~Impl() = default;
        virtual void Join() = 0;
        virtual void YieldCurrentThread() = 0;
    };

    /// Throws `ResourceException` when the system has no thread to give.
    Thread(void (*function)(void*), void* argument);
    virtual ~Thread() = default;

    /// Not from the thread itself. A second call does nothing.
    virtual void Join();
    virtual void YieldCurrentThread();

private:
    SmartPointer<Impl> mImpl;
};

}  // namespace Corvane::Utilities::Concurrent
