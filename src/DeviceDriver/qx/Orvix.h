#pragma once

#include <atomic>
#include <map>
#include <thread>

#include "DeviceDriver/Generic/DeviceMessageType.h"
#include "DeviceDriver/Generic/EventListener.h"
#include "DeviceDriver/Generic/LowLevelDriver.h"
#include "DeviceDriver/Generic/Measurement/HighLevelDriver.h"
#include "Utilities/Concurrent/BlockingQueue.h"
#include "Utilities/Concurrent/Thread.h"

namespace Corvane::DeviceDriver::qx {

/// One spectrophotometer: its measure modes, the recovery from USB failures, and its messages.
///
/// Reconnecting keeps the current mode and the spot reflectance calibration that the instrument has stored.
/// Conditions, results and every other calibration start afresh.
///
/// One thread at a time may call it. That may be the listener's, since no lock is held while the listener
/// runs.
class Orvix : private EventListener {
public:
    enum class MeasureModeType : std::int32_t {
        Remission = 0,
        RemissionScan = 1,
        Emission = 2,
        AmbientLight = 3,
        AmbientLightScan = 4,
        Transmission = 5,
        Service = 6,
        Raw = 7,
        RawScan = 8
    };

    using Handle = SmartPointer<Generic::HighLevelDriver>;
    using Handles = std::map<MeasureModeType, Handle>;

    /// Opens the instrument with that index among those attached, in emission mode, or throws.
    ///
    /// The listener may be null, and otherwise has to outlive this object. It gets each `DeviceMessageType`
    /// with the instrument's serial number, in order and on a thread that this object owns, possibly before
    /// the constructor has returned. Once it throws, it gets no more.
    Orvix(EventListener* listener, int deviceIndex);

    /// Delivers the messages that are still queued, then closes the instrument. The listener must not cause
    /// this: see `IsMessageThread`.
    ~Orvix() override;

    Orvix(const Orvix&) = delete;
    Orvix& operator=(const Orvix&) = delete;

    /// Takes any value. A mode that the instrument lacks fails the next operation.
    void Activate(MeasureModeType mode) { mMode = mode; }
    MeasureModeType GetMode() const { return mMode; }

    // Operations on the current mode. They reconnect first if need be, and throw `RuntimeException` "system
    // busy. try again" when they cannot get the handles' lock.

    /// The spectra last until the mode's next measurement or a reconnection.
    ///
    /// After a USB failure it measures once more, with three exceptions. A reflectance or ambient-light scan
    /// is never repeated, since its strip or flash has passed. After an unplug only spot reflectance is, as
    /// no other calibration survives. And never is the measurement repeated on another instrument.
    const std::vector<SpectrumData>& TriggerMeasurement();

    /// A single attempt.
    const std::vector<SpectrumData>& TriggerMeasurementInternal();
    const std::vector<SpectrumData>& GetLastMeasurementResult();

    // After a USB failure these reconnect and try once more, unless that reaches another instrument.
    void Calibrate(bool dark);
    void SetCondition(std::uint16_t id, const Property& value);
    Property GetCondition(std::uint16_t id);

    /// Costs no USB traffic while all is well. After a loss it reopens whichever instrument now has the
    /// index, and throws if that fails. False when none at all is attached.
    bool IsConnected();

    /// Whether the button was pressed since the last call.
    bool IsButtonPressed() { return mButtonPressed.exchange(false); }

    bool HasAmbientLightSupport();

    /// The monitor model has no reflectance modes.
    bool IsOrvixMonitor();

    /// Whether the caller is inside the listener, however deeply. Callable from any thread.
    bool IsMessageThread() const { return mMessageThreadId == std::this_thread::get_id(); }

    /// Opens the closed instrument and creates its handles. A failure leaves it closed.
    void Initialize();
    /// Closes the instrument, unless a caller still holds one of its handles.
    void UnInitialize();
    void Reset();

    /// Reconnects first if need be. Throws `IOException` without an instrument, and `ResourceException` for a
    /// mode that it lacks.
    Handle& GetHandle(MeasureModeType mode);
    Handles& GetHandles() { return mHandles; }

    /// For the instrument's button thread. It never waits for the listener.
    void MessageFromDevice(std::int32_t message, std::int32_t parameter) override;

private:
    struct Message {
        std::int32_t code;
        std::int32_t serialNumber;
    };

    void CreateHandles();
    bool PrepareSecondMeasurement();
    const Handle* HandleForSecondAttempt(std::int32_t failedInstrument);
    template <typename Operation>
    auto WithOneRetry(Operation operation);

    static void MessageFromDeviceThread_(void* facade);
    void MessageFromDeviceThread();
    void StopMessageThread();

    EventListener* const mListener;
    const int mDeviceIndex;

    // Shared with the button thread and the message thread.
    std::atomic<bool> mDisconnected = false;
    std::atomic<bool> mButtonPressed = false;
    std::atomic<std::int32_t> mSerialNumber = 0;
    std::atomic<std::thread::id> mMessageThreadId;
    Corvane::Utilities::Concurrent::BlockingQueue<Message> mMessageQueue;

    MeasureModeType mMode = MeasureModeType::Emission;
    SmartPointer<Generic::LowLevelDriver> mLowLevelDriver;
    Handles mHandles;
    SmartPointer<Corvane::Utilities::Concurrent::Thread> mMessageThread;
};

/// The name of the mode's handle, for messages.
std::string Translate(Orvix::MeasureModeType mode);

}  // namespace Corvane::DeviceDriver::qx
