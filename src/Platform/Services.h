#pragma once

#include "Platform/Beeper.h"
#include "Platform/Clock.h"
#include "Platform/Usb.h"

namespace Corvane::Platform {

// The implementations in use. The machine's own have no state and no destructor, so they still serve while
// the process exits or the library is unloaded.
UsbBus& TheUsbBus();
Clock& TheClock();
Beeper& TheBeeper();

/// Puts other implementations in place for as long as it lives. Scopes nest. Every device opened within one
/// has to be closed before it ends.
class ScopedServices {
public:
    ScopedServices(UsbBus& bus, Clock& clock, Beeper& beeper);
    ~ScopedServices();

    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    UsbBus* mPreviousBus;
    Clock* mPreviousClock;
    Beeper* mPreviousBeeper;
};

}  // namespace Corvane::Platform
