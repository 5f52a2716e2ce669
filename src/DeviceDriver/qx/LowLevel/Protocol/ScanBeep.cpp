#include "DeviceDriver/qx/LowLevel/Protocol/ScanBeep.h"

#include "Platform/Services.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

constexpr std::chrono::milliseconds kBeepDelay{370};

}  // namespace

constinit std::atomic<std::int32_t> DO_BEEP = 1;

ScanBeep::ScanBeep()
    : mDue(Platform::TheClock().SteadyNow() + kBeepDelay), mBeepThread(BeepTaskFunction_, this) {}

ScanBeep::~ScanBeep() {
    if (!IsDue()) {
        mWake.request_stop();
    }
    mBeepThread.Join();
}

bool ScanBeep::IsDue() const {
    return Platform::TheClock().SteadyNow() >= mDue;
}

void ScanBeep::BeepTaskFunction_(void* self) {
    static_cast<ScanBeep*>(self)->BeepTaskFunction();
}

void ScanBeep::BeepTaskFunction() {
    if (Platform::TheClock().SleepUntil(mDue, mWake.get_token()) && DO_BEEP != 0) {
        Platform::TheBeeper().Beep();
    }
}

}  // namespace Corvane::DeviceDriver::qx::LowLevel
