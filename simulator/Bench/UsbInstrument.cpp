/*
 * Runs the transfers of one simulated instrument under its lock, with claims, planned faults,
 * time-outs and cancellation. Run submits a transfer once, which counts it, logs it if asked, and
 * either applies a due fault or hands it to the model's Exchange. A read without a time-out then
 * waits and polls until it is answered, cancelled or cut off. At most one session is live, and a
 * transfer for any other gets Gone. Methods call one another with the lock held, so Lock has to
 * nest.
 */
#include "Bench/UsbInstrument.h"

#include <algorithm>
#include <utility>

namespace Simulator {

UsbInstrument::UsbInstrument(VirtualClock& clock, std::uint16_t productId,
                             std::vector<EndpointDescriptor> endpoints)
    : mClock(clock), mProductId(productId), mEndpoints(std::move(endpoints)) {}

void UsbInstrument::Unplug() {
    const auto lock = Lock();
    mPluggedIn = false;
    mSession.reset();
    // Woken readers find their session ended and return Gone instead of waiting on.
    WakeReaders();
}

void UsbInstrument::PlugIn() {
    const auto lock = Lock();
    if (!std::exchange(mPluggedIn, true)) {
        OnPowerUp();
    }
}

bool UsbInstrument::IsPluggedIn() const {
    const auto lock = Lock();
    return mPluggedIn;
}

bool UsbInstrument::IsClaimed() const {
    const auto lock = Lock();
    return mSession.has_value();
}

// An open while unplugged does not use up a refusal, but one that would have been Busy anyway
// does.
void UsbInstrument::RefuseOpens(UsbStatus reason, std::size_t times) {
    const auto lock = Lock();
    mRefusal = reason;
    mRefusalsLeft = times;
}

void UsbInstrument::Inject(FaultPlan plan) {
    const auto lock = Lock();
    mFaultPlans.push_back(std::move(plan));
}

void UsbInstrument::ClearFaults() {
    const auto lock = Lock();
    mFaultPlans.clear();
    mRefusalsLeft = 0;
}

std::size_t UsbInstrument::FaultsFired() const {
    const auto lock = Lock();
    return mFaultsFired;
}

std::size_t UsbInstrument::TransferCount() const {
    const auto lock = Lock();
    return mTransferCount;
}

void UsbInstrument::StartLog() {
    const auto lock = Lock();
    mLog.emplace();
}

std::vector<Transfer> UsbInstrument::TakeLog() {
    const auto lock = Lock();
    // Also ends the logging. Without a StartLog before it, value throws std::bad_optional_access.
    return std::exchange(mLog, std::nullopt).value();
}

Corvane::Platform::UsbResult<UsbInstrument::Session> UsbInstrument::Claim() {
    const auto lock = Lock();
    if (!mPluggedIn) {
        return {UsbStatus::NotFound};
    }
    if (mRefusalsLeft > 0) {
        --mRefusalsLeft;
        return {mRefusal};
    }
    if (mSession) {
        return {UsbStatus::Busy};
    }
    // A cancellation left from the last session would end the first read of this one.
    mCancelledEndpoints.clear();
    mSession = ++mSessionsOpened;
    return {UsbStatus::Ok, *mSession};
}

void UsbInstrument::Release(Session session) {
    const auto lock = Lock();
    if (IsLive(session)) {
        mSession.reset();
    }
}

bool UsbInstrument::IsLive(Session session) const {
    const auto lock = Lock();
    return mSession == session;
}

Answer UsbInstrument::Submit(Session session, const Transfer& transfer) {
    const auto lock = Lock();
    if (!IsLive(session)) {
        return {UsbStatus::Gone};
    }
    if (IsCounted(transfer)) {
        ++mTransferCount;
        if (mLog) {
            mLog->push_back(transfer);
        }
    }
    // Lifted before the fault is chosen, since that fault may stall the endpoint again.
    mStalledEndpoints.erase(transfer.endpoint);
    const std::optional<Fault> fault = DueFault(transfer);
    return fault ? Suffer(*fault, transfer) : Deliver(transfer);
}

// Offers a waiting read to the model again without counting it, logging it or using up a fault
// plan.
Answer UsbInstrument::Poll(Session session, const Transfer& transfer) {
    const auto lock = Lock();
    if (!IsLive(session)) {
        return {UsbStatus::Gone};
    }
    return mStalledEndpoints.contains(transfer.endpoint) ? Answer::Silence() : Deliver(transfer);
}

Answer UsbInstrument::Run(Session session, const Transfer& transfer,
                          std::optional<std::chrono::milliseconds> timeout) {
    auto lock = Lock();
    const auto cancelled = [&] {
        // Erasing the mark makes one cancellation end one read. If none is waiting, it ends the
        // next transfer on that endpoint.
        return IsLive(session) && mCancelledEndpoints.erase(transfer.endpoint) != 0;
    };
    if (cancelled()) {
        return {UsbStatus::Cancelled};
    }
    const auto start = mClock.Elapsed();
    Answer answer = Submit(session, transfer);
    if (timeout) {
        // The model spends the time that its work takes, so a time-out that is too short shows here.
        const auto left = *timeout - (mClock.Elapsed() - start);
        // With a time-out of 100 ms, work of 130 ms leaves -30: the model has done it, but the
        // answer is dropped. Work of exactly 100 ms still gets through.
        if (left.count() < 0) {
            OnTransferLost(transfer);
            return Answer::Silence();
        }
        if (answer.status == UsbStatus::TimedOut) {
            // Silence after 40 of 100 ms lets the other 60 pass, so the caller sees the whole
            // time-out elapse.
            mClock.Advance(left);
        }
        return answer;
    }
    while (answer.status == UsbStatus::TimedOut) {
        mChanged.wait(lock);
        answer = cancelled() ? Answer{UsbStatus::Cancelled} : Poll(session, transfer);
    }
    return answer;
}

void UsbInstrument::CancelRead(std::uint8_t endpoint) {
    const auto lock = Lock();
    mCancelledEndpoints.insert(endpoint);
    WakeReaders();
}

// Leaves out interrupt endpoints, so a standing read there neither shifts the count nor uses up a
// plan without a matcher.
bool UsbInstrument::IsCounted(const Transfer& transfer) const {
    return std::none_of(mEndpoints.begin(), mEndpoints.end(), [&](const EndpointDescriptor& endpoint) {
        return endpoint.interrupt && endpoint.address == transfer.endpoint;
    });
}

std::optional<Fault> UsbInstrument::DueFault(const Transfer& transfer) {
    for (FaultPlan& plan : mFaultPlans) {
        if (plan.times == 0 || !(plan.matches ? plan.matches(transfer) : IsCounted(transfer))) {
            continue;
        }
        // With skip 2 and times 1 the third matching transfer fails. A skipping plan lets later
        // plans see the transfer, whereas one that fires hides it from them.
        if (plan.skip > 0) {
            --plan.skip;
            continue;
        }
        --plan.times;
        ++mFaultsFired;
        return plan.fault;
    }
    return std::nullopt;
}

Answer UsbInstrument::Suffer(Fault fault, const Transfer& transfer) {
    // Only these two faults let the model act on the transfer, and then on half of an outgoing
    // payload; the others never reach Exchange.
    Answer answer =
        fault == Fault::Shorten || fault == Fault::PowerCut ? DeliverHalf(transfer) : Answer::Refusal();
    OnTransferLost(transfer);
    if (fault == Fault::Stall) {
        mStalledEndpoints.insert(transfer.endpoint);
        return Answer::Silence();
    }
    if (fault == Fault::Unplug || fault == Fault::PowerCut) {
        Unplug();
        return {UsbStatus::Gone};
    }
    return answer;
}

Answer UsbInstrument::Deliver(const Transfer& transfer) {
    Answer answer = Exchange(transfer);
    // The model may not send more than the host asked for.
    if (answer.data.size() > transfer.length) {
        return Answer::Refusal();
    }
    if (answer.status == UsbStatus::Ok) {
        answer.moved = transfer.IsIn() ? answer.data.size() : transfer.data.size();
    }
    return answer;
}

Answer UsbInstrument::DeliverHalf(Transfer transfer) {
    // An outgoing payload is halved before the model sees it, an incoming answer afterwards. Odd
    // sizes round down, so 5 bytes become 2.
    transfer.data.resize(transfer.data.size() / 2);
    Answer answer = Deliver(transfer);
    if (transfer.IsIn()) {
        answer.moved /= 2;
        answer.data.resize(answer.moved);
    }
    return answer;
}

}  // namespace Simulator
