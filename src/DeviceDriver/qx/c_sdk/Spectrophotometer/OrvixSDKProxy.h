#pragma once

#include <mutex>

#include "DeviceDriver/qx/Orvix.h"
#include "DeviceDriver/qx/c_sdk/SDKProxy.h"

namespace OrvixSDK {

using Corvane::DeviceDriver::qx::Orvix;

/// One spectrophotometer. Its current mode is the driver's.
class OrvixSDKProxy final : public SDKProxy {
public:
    explicit OrvixSDKProxy(int deviceIndex) : mDeviceIndex(deviceIndex) {}
    ~OrvixSDKProxy() override { Close(); }

    /// The driver, opened on first use: for spot reflectance, or for emission on the monitor model.
    const Corvane::SmartPointer<Orvix>& qx();

    std::string Whoami() override;
    void Close() override;
    bool IsMessageThread() const override { return mDriver.IsValid() && mDriver->IsMessageThread(); }
    void MessageFromDevice(std::int32_t code, std::int32_t parameter) override;

    bool IsConnected() override;
    bool IsKeyPressed() override;
    std::uint32_t GetSampleCount() override;

    void Calibrate() override;
    /// A failed recognition leaves `QX_RecognitionFailed` as the last error, and the samples found so far.
    void TriggerMeasurement() override;
    void TriggerCountedScan(std::int32_t count) override;

    /// Whether a recognition is under way, so that the caller can only be a progress callback.
    bool IsRecognising() const { return mRecognising; }

    void GetSpectrum(float* buffer, std::int32_t index) override;
    void GetTriStimulus(float* buffer, std::int32_t index) override;
    void GetDensities(float* buffer, std::int32_t* autoFilterIndex, std::int32_t index) override;
    void GetDensity(float* buffer, std::int32_t index) override;
    void SetSubstrate(const float* spectrum) override;

    std::string GetDeviceInfo(const std::string& key) override;
    /// Empty while no instrument is connected.
    std::string GetAvailableMeasureModes() override;

private:
    MeasureModeType GetMeasureMode() override;
    void SetMeasureMode(const std::string& name) override;
    ModeHolder NewModeHolder(MeasureModeType mode) const override;

    // For spot reflectance these come from the instrument's usage log, and so outlive the process.
    std::int64_t GetTimeSinceLastCalibration() override;
    std::int64_t GetMeasureCountSinceLastCalibration() override;

    /// What the instrument itself holds, as opposed to a condition of the current mode.
    Corvane::DeviceDriver::Property ReadFromInstrument(std::uint16_t id);

    bool Recognise(Recognition& recognition, const std::vector<SpectrumData>& readings,
                   std::vector<SpectrumData>& samples);
    void SetRecognitionStrategy(bool passThrough);
    bool IsRecognitionEnabled();

    std::string GetDeviceSpecificOption(const std::string& key) override;
    void SetDeviceSpecificOption(const std::string& key, const std::string& value) override;
    std::string FindDeviceSpecificOption(const std::string& key);
    std::string GetDeviceDriverInfo(const std::string& key);

    /// A key that is a number sets that condition of the current mode. A blank in the value makes it a
    /// vector, and a point makes it floats. Any pair that does not convert is stored as text.
    void EnterBackdoor(const std::string& key, const std::string& value);
    /// Empty for a key that is no number.
    std::string EnterBackdoor(const std::string& key);

    const int mDeviceIndex;
    Corvane::SmartPointer<Orvix> mDriver;
    bool mRecognising = false;

    std::mutex mDeliveryMutex;  // held while the driver is opened, so that early messages wait
    bool mDelivering = false;   // guarded by mDeliveryMutex
};

}  // namespace OrvixSDK
