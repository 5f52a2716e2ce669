#include "Utilities/Concurrent/ThreadImpl.h"

#include <system_error>

#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::Utilities::Concurrent {

SmartPointer<Thread::Impl> Thread::Impl::NewInstance(void (*function)(void*), void* argument) try {
    return std::make_shared<ThreadImpl>(function, argument);
}
OPERATION_BOUNDARY("Thread::Impl")

SmartPointer<Thread::Impl> Thread::Impl::NewInstance(const SmartPointer<ThreadAdapterBase>& adapter) try {
    return std::make_shared<ThreadImpl>(adapter);
}
OPERATION_BOUNDARY("Thread::Impl")

ThreadImpl::ThreadImpl(void (*function)(void*), void* argument) try {
    SetupThread(std::make_shared<SimpleThreadAdapter>(function, argument));
}
OPERATION_BOUNDARY("ThreadImpl")

ThreadImpl::ThreadImpl(const SmartPointer<ThreadAdapterBase>& adapter) try { SetupThread(adapter); }
OPERATION_BOUNDARY("ThreadImpl", "ThreadImpl(Adapter)")

ThreadImpl::~ThreadImpl() {
    if (mThread.joinable()) {
        mThread.detach();
    }
}

void ThreadImpl::SetupThread(const SmartPointer<ThreadAdapterBase>& adapter) try {
    try {
        // The thread gets a reference of its own, so the adapter outlives this object if it has to.
        mThread = std::thread(ThreadLaunch, adapter);
    } catch (const std::system_error&) {
        throw ResourceException("Can't create thread.", Here("ThreadImpl"));
    }
}
OPERATION_BOUNDARY("ThreadImpl")

void ThreadImpl::ThreadLaunch(const SmartPointer<ThreadAdapterBase>& adapter) {
    try {
        (*adapter)();
    } catch (...) {
        RethrowIfThreadIsEnding();
    }
}

void ThreadImpl::Join() try {
    if (mThread.joinable()) {
        mThread.join();
    }
}
OPERATION_BOUNDARY("ThreadImpl")

void ThreadImpl::YieldCurrentThread() {
    std::this_thread::yield();
}

}  // namespace Corvane::Utilities::Concurrent
