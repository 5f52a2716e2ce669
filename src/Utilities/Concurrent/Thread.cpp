#include "Utilities/Concurrent/Thread.h"

namespace Corvane::Utilities::Concurrent {

Thread::Thread(void (*function)(void*), void* argument) : mImpl(Impl::NewInstance(function, argument)) {}

void Thread::Join() {
    mImpl->Join();
}

void Thread::YieldCurrentThread() {
    mImpl->YieldCurrentThread();
}

}  // namespace Corvane::Utilities::Concurrent
