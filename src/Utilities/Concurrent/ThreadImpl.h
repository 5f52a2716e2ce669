#pragma once

#include <thread>

#include "Utilities/Concurrent/Thread.h"

namespace Corvane::Utilities::Concurrent {

class ThreadImpl final : public Thread::Impl {
public:
    ThreadImpl(void (*function)(void*), void* argument);
    explicit ThreadImpl(const SmartPointer<ThreadAdapterBase>& adapter);
    ~ThreadImpl() override;

    void Join() override;
    void YieldCurrentThread() override;

private:
    static void ThreadLaunch(const SmartPointer<ThreadAdapterBase>& adapter);
    void SetupThread(const SmartPointer<ThreadAdapterBase>& adapter);

    std::thread mThread;
};

}  // namespace Corvane::Utilities::Concurrent
