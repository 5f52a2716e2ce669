#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "DeviceDriver/Generic/EventListener.h"
#include "DeviceDriver/qx/c_sdk/Modes/ModeHolder.h"
#include "DeviceDriver/qx/c_sdk/SDKError.h"
#include "DeviceDriver/qx/c_sdk/Translation.h"

/// One instrument as the exported functions see it. The base keeps what both families share: the host's
/// handlers, the last error, the state of each measure mode and the generic options.
///
/// A proxy opens its instrument when it first needs it, and even the current mode needs it. Failures are
/// exceptions. Only `MessageFromDevice` runs beside the host's one calling thread.
class SDKProxy : public Corvane::DeviceDriver::EventListener {
public:
    /// The name of the device type.
    virtual std::string Whoami() = 0;

    /// Closes the instrument for good, without waiting for the last owner to let go of the proxy. No message
    /// reaches the host afterwards.
    virtual void Close() = 0;

    /// Whether the caller is inside this proxy's device-message handler, which `Close` would wait for.
    virtual bool IsMessageThread() const { return false; }

    virtual bool IsConnected() = 0;
    virtual bool IsKeyPressed() = 0;
    virtual std::uint32_t GetSampleCount() = 0;

    // These may also end normally with a code in the last error, which the error handler does not hear of.
    virtual void Calibrate() = 0;
    virtual void TriggerMeasurement() = 0;
    virtual void TriggerCountedScan(std::int32_t count) = 0;

    // Nothing is written unless the whole result is there.
    virtual void GetSpectrum(float* buffer, std::int32_t index) = 0;
    virtual void GetTriStimulus(float* buffer, std::int32_t index) = 0;
    virtual void GetDensities(float* buffer, std::int32_t* autoFilterIndex, std::int32_t index) = 0;
    virtual void GetDensity(float* buffer, std::int32_t index) = 0;
    virtual void SetSubstrate(const float* spectrum) = 0;

    /// The empty text for a key that needs the instrument, while that is not connected.
    std::string GetOption(const std::string& key);
    virtual std::string GetDeviceInfo(const std::string& key);
    void SetOption(const std::string& key, const std::string& value);

    /// Mode names, separated by ";".
    virtual std::string GetAvailableMeasureModes() = 0;

    /// Returns the previous handler.
    QX_ErrorHandler RegisterErrorHandler(QX_ErrorHandler handler) { return mErrorHandler.exchange(handler); }

    /// Returns the new handler.
    QX_DeviceMessageHandler RegisterDeviceMessageHandler(QX_DeviceMessageHandler handler) {
        return mDeviceMessageHandler = handler;
    }

    const SDKError& LastError() const { return mLastError; }
    void LastError(const SDKError& error) { mLastError = error; }

    /// Costs nothing after a success.
    void ClearLastError();

    /// Makes the error the last one, also against whatever the handler calls, and tells the handler unless it
    /// is running already. Of its exceptions only `QXSDK::Exception` passes. The handler may drop the
    /// context, so the caller has to keep it alive.
    void InvokeErrorHandler(const char* functionName, const SDKError& error);

    /// Drops whatever the handler throws.
    void InvokeDeviceMessageHandler(QX_DeviceMessage message, const std::string& text);
    void MessageFromDevice(std::int32_t code, std::int32_t parameter) override;

    /// The state of the current mode. It stays where it is until that mode is reset.
    OrvixSDK::ModeHolder& GetInfoHolder();

    static std::string Version();
    static bool IsOstralParameter(std::string_view key);

    /// The address by which a host calls the functions that act on this proxy. A proxy is found by it only
    /// once it has given it out, so that an address of a proxy that is gone never reaches one that took its
    /// place.
    std::uintptr_t GiveAddress() {
        mAddressGiven = true;
        return reinterpret_cast<std::uintptr_t>(this);
    }
    bool HasGivenAddress() const { return mAddressGiven; }

protected:
    virtual MeasureModeType GetMeasureMode() = 0;
    virtual void SetMeasureMode(const std::string& name) = 0;

    /// The state with which a mode starts, and starts again after a reset.
    virtual OrvixSDK::ModeHolder NewModeHolder(MeasureModeType /*mode*/) const { return {}; }

    // Every key that is not generic.
    virtual std::string GetDeviceSpecificOption(const std::string& key) = 0;
    virtual void SetDeviceSpecificOption(const std::string& key, const std::string& value) = 0;

    /// In seconds; -1 when the mode has not been calibrated.
    virtual std::int64_t GetTimeSinceLastCalibration();

    /// Only a reset of the mode takes it back to 0.
    virtual std::int64_t GetMeasureCountSinceLastCalibration();

    // The records behind those two.
    void RecordCalibration();
    void RecordMeasurement();

    OrvixSDK::ModeHolder::Information& Options() { return GetInfoHolder().mInfo; }
    OrvixSDK::OstralProvider& GetOstralProvider();

    /// The answer of a device-specific getter. An empty one means that the key is unknown.
    static std::string KnownAnswer(std::string answer, const std::string& key, const std::string& location);

private:
    std::string GetInstrumentOption(const std::string& key);
    bool IsConnectedWithoutFailing();

    std::atomic<QX_ErrorHandler> mErrorHandler = nullptr;
    std::atomic<QX_DeviceMessageHandler> mDeviceMessageHandler = nullptr;
    SDKError mLastError;
    std::map<MeasureModeType, OrvixSDK::ModeHolder> mModeHolders;
    bool mAddressGiven = false;
};

/// Whole seconds since the epoch.
std::int64_t now();
