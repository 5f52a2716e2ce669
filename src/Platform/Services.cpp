#include "Platform/Services.h"

#include <atomic>
#include <type_traits>

#include "Platform/LibusbBus.h"
#include "Platform/SystemClock.h"
#include "Platform/TerminalBell.h"

namespace Corvane::Platform {
namespace {

struct Selection {
    LibusbBus machineBus;
    SystemClock machineClock;
    TerminalBell machineBeeper;

    std::atomic<UsbBus*> bus = &machineBus;
    std::atomic<Clock*> clock = &machineClock;
    std::atomic<Beeper*> beeper = &machineBeeper;
};
static_assert(std::is_trivially_destructible_v<Selection>);

Selection& Selected() {
    static Selection selection;
    return selection;
}

}  // namespace

UsbBus& TheUsbBus() {
    return *Selected().bus;
}

Clock& TheClock() {
    return *Selected().clock;
}

Beeper& TheBeeper() {
    return *Selected().beeper;
}

ScopedServices::ScopedServices(UsbBus& bus, Clock& clock, Beeper& beeper)
    : mPreviousBus(Selected().bus.exchange(&bus)),
      mPreviousClock(Selected().clock.exchange(&clock)),
      mPreviousBeeper(Selected().beeper.exchange(&beeper)) {}

ScopedServices::~ScopedServices() {
    Selected().bus = mPreviousBus;
    Selected().clock = mPreviousClock;
    Selected().beeper = mPreviousBeeper;
}

}  // namespace Corvane::Platform
