#pragma once

#include "DeviceDriver/qx/c_sdk/Display/Kestel.h"
#include "DeviceDriver/qx/c_sdk/SDKProxy.h"
#include "Utilities/Tools/SmartPointer.h"

namespace KestelSDK {

inline constexpr const char* kNoAmbientLight = "this device doesn't have ambient light support";

/// The display colorimeter. A mode holds at most one sample, of X, Y and Z. When the instrument stops
/// answering or an attempt fails, it is closed and opened again; the mode and its options stay.
class KestelSDKProxy final : public SDKProxy {
public:
    /// Opened on first use, and in the current mode.
    const Corvane::SmartPointer<Kestel>& Device();

    std::string Whoami() override { return QX_DEVICE_COLORIMETER; }
    void Close() override { mDevice = {}; }

    bool IsConnected() override;
    /// There is no button.
    bool IsKeyPressed() override;
    std::uint32_t GetSampleCount() override;

    // Only the failure of the second attempt is reported.
    void Calibrate() override;
    void TriggerMeasurement() override;

    /// Of the mode's colorimetric conditions only the colour space counts.
    void GetTriStimulus(float* buffer, std::int32_t index) override;

    // `QX_WrongDeviceType`.
    void TriggerCountedScan(std::int32_t count) override;
    void GetSpectrum(float* buffer, std::int32_t index) override;
    void GetDensities(float* buffer, std::int32_t* autoFilterIndex, std::int32_t index) override;
    void GetDensity(float* buffer, std::int32_t index) override;
    void SetSubstrate(const float* spectrum) override;

    std::string GetAvailableMeasureModes() override;

private:
    MeasureModeType GetMeasureMode() override { return Device()->GetMode(); }
    void SetMeasureMode(const std::string& name) override;

    std::string GetDeviceSpecificOption(const std::string& key) override;
    void SetDeviceSpecificOption(const std::string& key, const std::string& value) override;
    std::string FindDeviceSpecificOption(const std::string& key);

    void RequireConnection(const char* operation = __builtin_FUNCTION());
    Kestel::ScreenType ChosenScreenType();
    Kestel::PatchIntensity ChosenPatchIntensity();
    Kestel& DeviceForCurrentMode();
    template <typename Attempt>
    auto WithOneRetry(Attempt attempt);

    static Corvane::Ostral::CVMeasureConditions GetDefaultConditions();

    Corvane::SmartPointer<Kestel> mDevice;
    MeasureModeType mMode = MeasureModeType::Emission;
};

/// The current context's device. Throws `std::bad_cast` when that context is a spectrophotometer's.
Kestel& kestel();

}  // namespace KestelSDK
