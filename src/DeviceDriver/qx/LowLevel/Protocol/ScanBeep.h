#pragma once

#include <atomic>
#include <cstdint>

#include "Platform/Clock.h"
#include "Utilities/Concurrent/Thread.h"

namespace Corvane::DeviceDriver::qx::LowLevel {

/// Not 0: scans beep, on every instrument of the process. It is read when a beep is due.
extern std::atomic<std::int32_t> DO_BEEP;

/// The signal to start moving the instrument, which a thread of its own gives 370 ms after construction.
class ScanBeep {
public:
    /// Throws `ResourceException` when the system has no thread to give.
    ScanBeep();

    /// Joins the thread. A beep that is not yet due stays silent.
    ~ScanBeep();

    ScanBeep(const ScanBeep&) = delete;
    ScanBeep& operator=(const ScanBeep&) = delete;

    bool IsDue() const;

private:
    static void BeepTaskFunction_(void* self);
    void BeepTaskFunction();

    const Platform::Clock::SteadyTime mDue;
    std::stop_source mWake;
    Corvane::Utilities::Concurrent::Thread mBeepThread;  // last, since it uses the others at once
};

}  // namespace Corvane::DeviceDriver::qx::LowLevel
