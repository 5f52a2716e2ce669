#pragma once

#include "Bench/UsbInstrument.h"

namespace Simulator {

/// Simulated instruments behind the library's USB interface, listed in the order in which they were attached.
class SimulatedBus final : public Corvane::Platform::UsbBus {
public:
    using DeviceInfo = Corvane::Platform::UsbDeviceInfo;
    using Device = Corvane::Platform::UsbDevice;

    void Attach(std::shared_ptr<UsbInstrument> instrument);

    /// Lets every listing fail, until this is called with `Ok`.
    void FailListing(UsbStatus status);

    Corvane::Platform::UsbResult<std::vector<DeviceInfo>> List(std::uint16_t vendorId,
                                                               std::uint16_t productId) override;
    Corvane::Platform::UsbResult<std::unique_ptr<Device>> Open(const DeviceInfo& info) override;

private:
    std::mutex mMutex;
    std::vector<std::shared_ptr<UsbInstrument>> mPorts;  // guarded by mMutex
    UsbStatus mListingStatus = UsbStatus::Ok;            // guarded by mMutex
};

}  // namespace Simulator
