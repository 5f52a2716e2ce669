#include "DeviceDriver/qx/LowLevel/Protocol/UsbSemaphore.h"

#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include <fcntl.h>
#include <semaphore.h>

#include "DeviceDriver/qx/LowLevel/Protocol/UsbLastError.h"
#include "Utilities/Tools/LexicalCast.h"

namespace {

using namespace Corvane::DeviceDriver::qx::LowLevel;

constexpr mode_t kPermissions = 0666;  // less the process's umask

/// Runs the action on the index's handle, which is null unless the semaphore is open.
int WithHandle(std::int16_t index, const char* verb, const std::function<bool(sem_t*&)>& action) {
    static constinit std::mutex mutex;
    static constinit std::array<sem_t*, kTransportSemaphore + 1> handles{};  // guarded by mutex

    const std::scoped_lock lock(mutex);
    const bool done = index >= 0 && index <= kTransportSemaphore && action(handles[index]);
    return done ? UsbSucceeded() : UsbFailed("Unable to %s semaphore\n", verb);
}

std::string NameOf(std::int16_t index) {
    return "Orvix " + Corvane::lexical_cast<std::string>(index);
}

bool Close(sem_t*& handle) {
    return handle == nullptr || sem_close(std::exchange(handle, nullptr)) == 0;
}

}  // namespace

int CreateSemaphore(std::int16_t index) {
    return WithHandle(index, "create", [index](sem_t*& handle) {
        sem_t* const opened = sem_open(NameOf(index).c_str(), O_CREAT, kPermissions, 0U);
        if (opened == SEM_FAILED) {
            return false;
        }
        Close(handle);
        handle = opened;
        return true;
    });
}

int LockSemaphore(std::int16_t index) {
    return WithHandle(index, "lock",
                      [](sem_t* handle) { return handle != nullptr && sem_trywait(handle) == 0; });
}

int UnlockSemaphore(std::int16_t index) {
    return WithHandle(index, "unlock",
                      [](sem_t* handle) { return handle != nullptr && sem_post(handle) == 0; });
}

int DestroySemaphore(std::int16_t index) {
    return WithHandle(index, "destroy", [index](sem_t*& handle) {
        // Other processes share the name, so whether it was still there says nothing about the handle.
        sem_unlink(NameOf(index).c_str());
        return Close(handle);
    });
}
