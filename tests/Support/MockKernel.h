#pragma once

#include <memory>
#include <vector>

#include "Bench/UsbInstrument.h"

struct _UMockdevTestbed;

namespace Testing {

class MockUsbNode;

/// Puts simulated instruments behind real libusb, by standing in for sysfs and usbfs through umockdev. While
/// it lives, this process and its children see no other device. The instruments keep virtual time of their
/// own; whatever uses libusb runs on real time.
class MockKernel {
public:
    /// Throws unless the program runs under umockdev-wrapper.
    MockKernel();
    ~MockKernel();

    /// Plugs a new instrument, constructed from the clock and the arguments, into the next port.
    template <typename Instrument, typename... Arguments>
    Instrument& Add(Arguments&&... arguments) {
        const auto instrument = std::make_shared<Instrument>(mClock, std::forward<Arguments>(arguments)...);
        Attach(instrument);
        return *instrument;
    }

    // Use these instead of the instrument's own, which leave the list of devices as it is.
    void Unplug(Simulator::UsbInstrument& instrument);
    void PlugIn(Simulator::UsbInstrument& instrument);

    /// Gives or takes away the right to open the instrument's node, which a udev rule grants. A thread that
    /// may override file modes, as root's may, always has it.
    void AllowAccess(Simulator::UsbInstrument& instrument, bool allowed);

    /// Lets a kernel driver hold the instrument's interface.
    void BindKernelDriver(Simulator::UsbInstrument& instrument);
    bool HasKernelDriver(Simulator::UsbInstrument& instrument);

private:
    struct Port;

    void Attach(std::shared_ptr<Simulator::UsbInstrument> instrument);
    Port& PortOf(const Simulator::UsbInstrument& instrument);

    Simulator::VirtualClock mClock;
    _UMockdevTestbed* mTestbed = nullptr;
    std::vector<Port> mPorts;
    int mNextAddress = 2;
};

}  // namespace Testing
