#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>

#include "Bench/VirtualClock.h"
#include "Platform/Usb.h"

namespace Simulator {

using Bytes = std::vector<std::uint8_t>;
using Corvane::Platform::UsbSetup;
using Corvane::Platform::UsbStatus;

struct EndpointDescriptor {
    std::uint8_t address = 0;
    bool interrupt = false;  ///< Else bulk.
};

/// One transfer as the host asks for it.
struct Transfer {
    std::uint8_t endpoint = 0;  ///< With its direction bit: a control transfer has 0x00 or 0x80.
    UsbSetup setup;             ///< Of a control transfer.
    std::size_t length = 0;     ///< How many bytes the host wants to move.
    Bytes data;                 ///< What it sends. A fault can leave the instrument fewer than `length`.

    bool IsControl() const { return (endpoint & 0x0F) == 0; }
    bool IsIn() const { return (endpoint & Corvane::Platform::kUsbDirectionIn) != 0; }
};

struct Answer {
    UsbStatus status = UsbStatus::Ok;  ///< `TimedOut` means that the instrument stays silent, for now.
    Bytes data;                        ///< What the host receives.
    std::size_t moved = 0;             ///< In either direction. Filled in on the way to the host.

    static Answer Reply(Bytes data = {}) { return {UsbStatus::Ok, std::move(data)}; }
    static Answer Silence() { return {UsbStatus::TimedOut}; }
    static Answer Refusal() { return {UsbStatus::Other}; }
};

enum class Fault {
    Fail,      ///< Ends in an error; the instrument sees nothing of it.
    Shorten,   ///< Succeeds, but moves only half of its bytes.
    Stall,     ///< Runs into its time-out; the instrument sees nothing of it.
    Unplug,    ///< The instrument is unplugged just before it.
    PowerCut,  ///< Half of its bytes move, then the instrument is gone.
};

struct FaultPlan {
    Fault fault = Fault::Fail;
    std::size_t skip = 0;   ///< Matching transfers to let through first.
    std::size_t times = 1;  ///< Matching transfers to hit.
    /// Unless given, all match but those on interrupt endpoints, whose place in the order is up to a thread.
    std::function<bool(const Transfer&)> matches;
};

/// The USB side of a simulated instrument: its plug, its claim, and the faults between it and the host. A
/// derived class models the instrument itself. Every public operation may be called from any thread.
class UsbInstrument {
public:
    /// One opening. It is dead after an unplug, also once the instrument is back.
    using Session = std::uint64_t;

    UsbInstrument(VirtualClock& clock, std::uint16_t productId, std::vector<EndpointDescriptor> endpoints);
    virtual ~UsbInstrument() = default;

    std::uint16_t ProductId() const { return mProductId; }
    const std::vector<EndpointDescriptor>& Endpoints() const { return mEndpoints; }

    // For the test.

    void Unplug();
    void PlugIn();
    bool IsPluggedIn() const;
    bool IsClaimed() const;

    /// Lets the next so many opens fail, for instance with `AccessDenied` or `Busy`.
    void RefuseOpens(UsbStatus reason, std::size_t times);
    void Inject(FaultPlan plan);
    void ClearFaults();
    std::size_t FaultsFired() const;

    /// How many transfers the host has begun, not counting interrupt endpoints.
    std::size_t TransferCount() const;

    /// Records the transfers that `TransferCount` counts, as the host asked for them, until `TakeLog`.
    void StartLog();
    std::vector<Transfer> TakeLog();

    // For the bus.

    Corvane::Platform::UsbResult<Session> Claim();
    void Release(Session session);
    bool IsLive(Session session) const;

    /// Begins a transfer, without waiting.
    Answer Submit(Session session, const Transfer& transfer);

    /// Asks again for a transfer that met silence.
    Answer Poll(Session session, const Transfer& transfer);

    /// Runs a transfer to its end. A time-out passes on the virtual clock; without one, this really waits.
    Answer Run(Session session, const Transfer& transfer, std::optional<std::chrono::milliseconds> timeout);
    void CancelRead(std::uint8_t endpoint);

protected:
    // The model. These run under the lock.

    /// Bytes beyond the transfer's length are an overflow, and fail it.
    virtual Answer Exchange(const Transfer& transfer) = 0;
    /// Plugged in again: whatever needs power is forgotten.
    virtual void OnPowerUp() {}
    /// A fault kept all or half of the transfer from arriving, so the host may abandon what it has begun.
    virtual void OnTransferLost(const Transfer& /*transfer*/) {}

    /// For the model's own public operations. Recursive, so that they may call those of this class.
    std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(mMutex); }

    /// Lets a read that waits without a time-out ask the model again.
    void WakeReaders() { mChanged.notify_all(); }

    VirtualClock& Clock() const { return mClock; }

private:
    bool IsCounted(const Transfer& transfer) const;
    std::optional<Fault> DueFault(const Transfer& transfer);
    Answer Suffer(Fault fault, const Transfer& transfer);
    Answer Deliver(const Transfer& transfer);
    Answer DeliverHalf(Transfer transfer);

    VirtualClock& mClock;
    const std::uint16_t mProductId;
    const std::vector<EndpointDescriptor> mEndpoints;

    mutable std::recursive_mutex mMutex;  // guards everything below, and the model
    std::condition_variable_any mChanged;
    bool mPluggedIn = true;
    std::optional<Session> mSession;
    Session mSessionsOpened = 0;
    UsbStatus mRefusal = UsbStatus::Ok;
    std::size_t mRefusalsLeft = 0;
    std::vector<FaultPlan> mFaultPlans;
    std::size_t mFaultsFired = 0;
    std::set<std::uint8_t> mStalledEndpoints;
    std::set<std::uint8_t> mCancelledEndpoints;
    std::size_t mTransferCount = 0;
    std::optional<std::vector<Transfer>> mLog;
};

}  // namespace Simulator
