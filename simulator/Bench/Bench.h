#pragma once

#include <atomic>

#include "Bench/SimulatedBus.h"
#include "Bench/VirtualClock.h"
#include "Platform/Services.h"

namespace Simulator {

/// A simulated machine. While it lives, the library sees its instruments, runs on its virtual time and beeps
/// into its counter. Declare it before whatever opens an instrument, so that it goes last.
class Bench final : private Corvane::Platform::Beeper {
public:
    /// Plugs in a new instrument, constructed from the clock and the arguments.
    template <typename Instrument, typename... Arguments>
    Instrument& Add(Arguments&&... arguments) {
        const auto instrument = std::make_shared<Instrument>(mClock, std::forward<Arguments>(arguments)...);
        mBus.Attach(instrument);
        return *instrument;
    }

    VirtualClock& Clock() { return mClock; }
    SimulatedBus& Bus() { return mBus; }
    int Beeps() const { return mBeeps; }

private:
    void Beep() override { ++mBeeps; }

    VirtualClock mClock;
    SimulatedBus mBus;
    std::atomic<int> mBeeps = 0;
    Corvane::Platform::ScopedServices mServices{mBus, mClock, *this};
};

}  // namespace Simulator
