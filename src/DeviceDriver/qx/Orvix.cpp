#include "DeviceDriver/qx/Orvix.h"

#include <array>

#include "DeviceDriver/Generic/Utilities/Timing.h"
#include "DeviceDriver/qx/Handles/AmbientLightScanHandle.h"
#include "DeviceDriver/qx/Handles/RawScanHandle.h"
#include "DeviceDriver/qx/Handles/RemissionHandle.h"
#include "DeviceDriver/qx/Handles/RemissionScanHandle.h"
#include "DeviceDriver/qx/Handles/ServiceHandle.h"
#include "DeviceDriver/qx/Handles/TransmissionHandle.h"
#include "DeviceDriver/qx/LowLevel/Protocol/PontaroProtocol.h"
#include "DeviceDriver/qx/USB/USBBrowser.h"
#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Tools/LexicalCast.h"

namespace Corvane::DeviceDriver::qx {
namespace {

using namespace Generic::Measurement;
using Generic::HighLevelDriver;
using Generic::LowLevelDriver;
using Mode = Orvix::MeasureModeType;

constexpr std::int32_t kAmbientLightFeatures = 0x6000;
constexpr std::int32_t kMonitorVariant = 2;
constexpr const char* kBusy = "system busy. try again";

/// Milliseconds in which the button thread notices that a failure was an unplug.
constexpr std::uint32_t kPauseBeforeRecovery = 100;

struct HandleKind {
    Mode mode;
    const char* name;
    Orvix::Handle (*create)(const SmartPointer<LowLevelDriver>&);
};

template <typename Kind>
Orvix::Handle Create(const SmartPointer<LowLevelDriver>& driver) {
    return std::make_shared<Kind>(driver);
}

constexpr auto kHandleKinds = std::to_array<HandleKind>({
    {Mode::Remission, "RemissionHandle", Create<RemissionHandle>},
    {Mode::RemissionScan, "RemissionScanHandle", Create<RemissionScanHandle>},
    {Mode::Emission, "EmissionHandle", Create<EmissionHandle>},
    {Mode::AmbientLight, "AmbientLightHandle", Create<AmbientLightHandle>},
    {Mode::AmbientLightScan, "AmbientLightScanHandle", Create<AmbientLightScanHandle>},
    {Mode::Transmission, "TransmissionHandle", Create<TransmissionHandle>},
    {Mode::Service, "ServiceHandle", Create<ServiceHandle>},
    {Mode::Raw, "RawHandle", Create<RawHandle>},
    {Mode::RawScan, "RawScanHandle", Create<RawScanHandle>},
});

bool IsMonitor(const HighLevelDriver& service) {
    return service.GetCondition(PropertyId::DeviceVariant).AsLong() == kMonitorVariant;
}

/// A handle, with the handles' lock held for as long as this lives.
class Locked {
public:
    explicit Locked(const Orvix::Handle& handle) : mHandle(*handle) {
        if (!mHandle.LockHandle()) {
            throw RuntimeException(kBusy, Here("Orvix"));
        }
    }
    ~Locked() { mHandle.UnlockHandle(); }

    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    HighLevelDriver* operator->() const { return &mHandle; }

private:
    HighLevelDriver& mHandle;
};

const std::vector<SpectrumData>& Measure(const Orvix::Handle& handle) {
    const Locked locked(handle);
    locked->TriggerMeasurement();
    return locked->GetMeasurementResult();
}

}  // namespace

std::string Translate(Orvix::MeasureModeType mode) {
    for (const HandleKind& kind : kHandleKinds) {
        if (kind.mode == mode) {
            return kind.name;
        }
    }
    return "Unknown interface (" + lexical_cast<std::string>(mode) + ')';
}

Orvix::Orvix(EventListener* listener, int deviceIndex) try : mListener(listener), mDeviceIndex(deviceIndex) {
    ScopeExit close([this] { UnInitialize(); });
    Initialize();
    if (mListener != nullptr) {
        mMessageThread =
            std::make_shared<Corvane::Utilities::Concurrent::Thread>(MessageFromDeviceThread_, this);
    }
    close.Dismiss();
}
OPERATION_BOUNDARY("Orvix")

Orvix::~Orvix() {
    try {
        StopMessageThread();
    } catch (...) {
        // The instrument has to be closed all the same.
    }
    UnInitialize();
}

void Orvix::Initialize() try {
    ScopeExit close([this] { UnInitialize(); });
    mLowLevelDriver = LowLevelDriver::Instance(this, mDeviceIndex);
    CreateHandles();
    close.Dismiss();
}
OPERATION_BOUNDARY("Orvix")

void Orvix::CreateHandles() {
    for (const HandleKind& kind : kHandleKinds) {
        mHandles[kind.mode] = kind.create(mLowLevelDriver);
    }
    // Not through GetHandle, which would start all over if a loss has been reported meanwhile.
    const HighLevelDriver& service = *mHandles.at(Mode::Service);
    if (IsMonitor(service)) {
        mHandles.erase(Mode::Remission);
        mHandles.erase(Mode::RemissionScan);
    }
    mSerialNumber = service.GetCondition(PropertyId::SerialNumber).AsLong();
}

void Orvix::UnInitialize() {
    if (mLowLevelDriver.IsValid()) {
        mLowLevelDriver->RemoveListener(this);
    }
    mHandles.clear();
    mLowLevelDriver = {};
    // From here on, a loss can only be that of the next connection.
    mDisconnected = false;
}

void Orvix::Reset() try {
    UnInitialize();
    Initialize();
}
OPERATION_BOUNDARY("Orvix")

bool Orvix::IsConnected() try {
    if (mLowLevelDriver.IsValid() && !mDisconnected) {
        return true;
    }
    UnInitialize();
    if (!USB::USBBrowser::Instance()->IsAnyOrvixConnected()) {
        return false;
    }
    Initialize();
    return true;
}
OPERATION_BOUNDARY("Orvix")

Orvix::Handle& Orvix::GetHandle(MeasureModeType mode) try {
    if (!IsConnected()) {
        throw IOException("Device not connected", Here("Orvix"));
    }
    const auto entry = mHandles.find(mode);
    if (entry == mHandles.end()) {
        throw ResourceException("No such mode (" + Translate(mode) + ')', Here("Orvix"));
    }
    return entry->second;
}
OPERATION_BOUNDARY("Orvix")

bool Orvix::HasAmbientLightSupport() try {
    const std::int32_t features = GetHandle(Mode::Service)->GetCondition(PropertyId::FeatureFlags).AsLong();
    return (features & kAmbientLightFeatures) != 0;
}
OPERATION_BOUNDARY("Orvix")

bool Orvix::IsOrvixMonitor() try { return IsMonitor(*GetHandle(Mode::Service)); }
OPERATION_BOUNDARY("Orvix")

const std::vector<SpectrumData>& Orvix::TriggerMeasurement() try {
    try {
        return TriggerMeasurementInternal();
    } catch (const IOException&) {
        const std::int32_t failedInstrument = mSerialNumber;
        if (!PrepareSecondMeasurement()) {
            throw;
        }
        const Handle* handle = HandleForSecondAttempt(failedInstrument);
        if (handle == nullptr) {
            throw;
        }
        return Measure(*handle);
    }
}
OPERATION_BOUNDARY("Orvix")

/// False where the first failure stands.
bool Orvix::PrepareSecondMeasurement() {
    Timing::Instance()->DeviceDriverSleep(kPauseBeforeRecovery);
    if (mDisconnected) {
        return IsConnected() && mMode == Mode::Remission && mHandles.contains(mMode);
    }
    if (mMode == Mode::RemissionScan || mMode == Mode::AmbientLightScan) {
        // The strip or the flash has passed by now, so only the user can repeat it.
        GetHandle(Mode::Service)
            ->SetCondition(PropertyId::DeviceReset, std::int32_t{LowLevel::RESET_STANDARD});
        throw RuntimeException(kBusy, Here("Orvix"));
    }
    return true;
}

/// Null where the first failure stands: reconnecting goes by index, which after an unplug may be another
/// instrument's, and that one may even lack the mode. The lookup reconnects as well, where the loss has been
/// reported only since, so the instrument is compared after it too.
const Orvix::Handle* Orvix::HandleForSecondAttempt(std::int32_t failedInstrument) {
    if (IsConnected() && mSerialNumber != failedInstrument) {
        return nullptr;
    }
    const Handle& handle = GetHandle(mMode);
    return mSerialNumber == failedInstrument ? &handle : nullptr;
}

const std::vector<SpectrumData>& Orvix::TriggerMeasurementInternal() try { return Measure(GetHandle(mMode)); }
OPERATION_BOUNDARY("Orvix", "TriggerMeasurement(internal)")

const std::vector<SpectrumData>& Orvix::GetLastMeasurementResult() try {
    return Locked(GetHandle(mMode))->GetMeasurementResult();
}
OPERATION_BOUNDARY("Orvix")

template <typename Operation>
auto Orvix::WithOneRetry(Operation operation) {
    try {
        return operation(Locked(GetHandle(mMode)));
    } catch (const IOException&) {
        const std::int32_t failedInstrument = mSerialNumber;
        Reset();
        const Handle* handle = HandleForSecondAttempt(failedInstrument);
        if (handle == nullptr) {
            throw;
        }
        return operation(Locked(*handle));
    }
}

void Orvix::Calibrate(bool dark) try {
    WithOneRetry([&](const Locked& handle) { handle->Calibrate(dark); });
}
OPERATION_BOUNDARY("Orvix")

void Orvix::SetCondition(std::uint16_t id, const Property& value) try {
    WithOneRetry([&](const Locked& handle) { handle->SetCondition(id, value); });
}
OPERATION_BOUNDARY("Orvix")

Property Orvix::GetCondition(std::uint16_t id) try {
    return WithOneRetry([&](const Locked& handle) { return handle->GetCondition(id); });
}
OPERATION_BOUNDARY("Orvix")

void Orvix::MessageFromDevice(std::int32_t message, std::int32_t /*parameter*/) try {
    if (message == DeviceMessageType::DeviceDisconnected) {
        mDisconnected = true;
    } else if (message == DeviceMessageType::ButtonPressed) {
        mButtonPressed = true;
    }
    if (mListener != nullptr) {
        mMessageQueue.Push({message, mSerialNumber});
    }
}
OPERATION_BOUNDARY("Orvix")

void Orvix::MessageFromDeviceThread_(void* facade) try {
    static_cast<Orvix*>(facade)->MessageFromDeviceThread();
}
OPERATION_BOUNDARY("Orvix")

void Orvix::MessageFromDeviceThread() try {
    mMessageThreadId = std::this_thread::get_id();
    for (Message message = mMessageQueue.Pop(); message.code != DeviceMessageType::StopMessageThread;
         message = mMessageQueue.Pop()) {
        mListener->MessageFromDevice(message.code, message.serialNumber);
    }
}
OPERATION_BOUNDARY("Orvix")

void Orvix::StopMessageThread() {
    // A listener that calls exit() gets here on the thread itself, which cannot be joined and never goes on.
    if (mMessageThread.IsValid() && !IsMessageThread()) {
        mMessageQueue.Push({DeviceMessageType::StopMessageThread, 0});
        mMessageThread->Join();
    }
}

}  // namespace Corvane::DeviceDriver::qx
