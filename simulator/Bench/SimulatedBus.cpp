/*
 * Lists and opens the attached instruments, and turns each read, write or control call on an
 * opened one into a Transfer that the instrument runs. Opening claims a session, and the device
 * handle passes it with its transfers, so a handle from before an unplug gets Gone even when the
 * instrument is back. The handle shares ownership of the instrument. Transfers do not take the bus
 * lock, so a blocked read does not hold up a listing.
 */
#include "Bench/SimulatedBus.h"

#include <algorithm>

namespace Simulator {
namespace {

using namespace Corvane::Platform;

class SimulatedDevice final : public UsbDevice {
public:
    SimulatedDevice(std::shared_ptr<UsbInstrument> instrument, UsbInstrument::Session session)
        : mInstrument(std::move(instrument)), mSession(session) {}
    // A late release cannot end a newer claim, because the instrument ignores a session that is no
    // longer live.
    ~SimulatedDevice() override { mInstrument->Release(mSession); }

    UsbTransferResult ControlIn(const UsbSetup& setup, std::span<std::uint8_t> data,
                                Timeout timeout) override {
        return Run({kUsbDirectionIn, setup, data.size()}, data, timeout);
    }

    UsbTransferResult ControlOut(const UsbSetup& setup, std::span<const std::uint8_t> data,
                                 Timeout timeout) override {
        return Run({0, setup, data.size(), Bytes(data.begin(), data.end())}, {}, timeout);
    }

    // Without a timeout this blocks until the instrument answers, the read is cancelled or the
    // session ends. An address that the instrument lacks is refused here, so it is neither counted
    // nor hit by a planned fault.
    UsbTransferResult Read(std::uint8_t endpoint, std::span<std::uint8_t> data,
                           std::optional<Timeout> timeout) override {
        return Has(endpoint) ? Run({endpoint, {}, data.size()}, data, timeout) : kNoSuchEndpoint;
    }

    UsbTransferResult Write(std::uint8_t endpoint, std::span<const std::uint8_t> data,
                            Timeout timeout) override {
        return Has(endpoint) ? Run({endpoint, {}, data.size(), Bytes(data.begin(), data.end())}, {}, timeout)
                             : kNoSuchEndpoint;
    }

    void CancelRead(std::uint8_t endpoint) override {
        // Without this check a handle left from an earlier session would cancel a read of the
        // current one.
        if (mInstrument->IsLive(mSession)) {
            mInstrument->CancelRead(endpoint);
        }
    }

    // Only checks; a stall ends when the next transfer is submitted to the endpoint.
    UsbStatus ClearHalt(std::uint8_t endpoint) override {
        return Has(endpoint) ? Presence() : UsbStatus::NotFound;
    }
    UsbResult<std::uint8_t> FirstConfiguration() override { return {UsbStatus::Ok, kConfiguration}; }
    UsbStatus SetConfiguration(std::uint8_t value) override {
        return value == kConfiguration ? Presence() : UsbStatus::NotFound;
    }

private:
    static constexpr std::uint8_t kConfiguration = 1;
    static constexpr UsbTransferResult kNoSuchEndpoint{UsbStatus::NotFound};

    UsbStatus Presence() const { return mInstrument->IsLive(mSession) ? UsbStatus::Ok : UsbStatus::Gone; }

    bool Has(std::uint8_t address) const {
        const auto& endpoints = mInstrument->Endpoints();
        return std::any_of(endpoints.begin(), endpoints.end(),
                           [&](const auto& endpoint) { return endpoint.address == address; });
    }

    UsbTransferResult Run(const Transfer& transfer, std::span<std::uint8_t> received,
                          std::optional<Timeout> timeout) {
        const Answer answer = mInstrument->Run(mSession, transfer, timeout);
        std::copy_n(answer.data.begin(), std::min(answer.data.size(), received.size()), received.begin());
        return {answer.status, answer.moved};
    }

    std::shared_ptr<UsbInstrument> mInstrument;
    UsbInstrument::Session mSession;
};

}  // namespace

void SimulatedBus::Attach(std::shared_ptr<UsbInstrument> instrument) {
    const std::scoped_lock lock(mMutex);
    mPorts.push_back(std::move(instrument));
}

void SimulatedBus::FailListing(UsbStatus status) {
    const std::scoped_lock lock(mMutex);
    mListingStatus = status;
}

UsbResult<std::vector<UsbDeviceInfo>> SimulatedBus::List(std::uint16_t vendorId, std::uint16_t productId) {
    const std::scoped_lock lock(mMutex);
    // While listings work, a foreign vendor gets Ok with an empty list.
    if (mListingStatus != UsbStatus::Ok || vendorId != kUsbVendorId) {
        return {mListingStatus};
    }
    std::vector<UsbDeviceInfo> matches;
    for (std::size_t i = 0; i < mPorts.size(); ++i) {
        if (mPorts[i]->ProductId() == productId && mPorts[i]->IsPluggedIn()) {
            // Instruments are never removed, so each keeps its port across unplugging: with the
            // second of three unplugged, the others are listed as ports 1 and 3.
            const auto port = static_cast<std::uint8_t>(i + 1);
            matches.push_back(
                {.vendorId = vendorId, .productId = productId, .bus = 1, .ports = {port}, .address = port});
        }
    }
    return {UsbStatus::Ok, std::move(matches)};
}

UsbResult<std::unique_ptr<UsbDevice>> SimulatedBus::Open(const UsbDeviceInfo& info) {
    const std::scoped_lock lock(mMutex);
    // Port 3 is mPorts[2]. Port 0 wraps to a huge index, which makes at throw like any port beyond
    // the last.
    const auto& instrument = mPorts.at(info.ports.at(0) - 1U);
    const auto session = instrument->Claim();
    if (!session.Ok()) {
        return {session.status};
    }
    return {UsbStatus::Ok, std::make_unique<SimulatedDevice>(instrument, session.value)};
}

}  // namespace Simulator
