#include "DeviceDriver/qx/c_sdk/Display/KestelSDKProxy.h"

#include <algorithm>

#include "DeviceDriver/qx/c_sdk/ContextManager.h"
#include "Ostral/OstralService.h"
#include "Utilities/Tools/LexicalCast.h"

namespace KestelSDK {
namespace {

using namespace Corvane::Ostral;
using Corvane::Here;

constexpr const char* kScope = "KestelSDKProxy";
constexpr const char* kNoDensities = "This device doesn't support densities";

}  // namespace

Kestel& kestel() {
    return *dynamic_cast<KestelSDKProxy&>(sdk()).Device();
}

const Corvane::SmartPointer<Kestel>& KestelSDKProxy::Device() {
    if (!mDevice) {
        mDevice = std::make_shared<Kestel>();
        mDevice->Activate(mMode);
    }
    return mDevice;
}

bool KestelSDKProxy::IsConnected() try {
    if (Device()->IsConnected()) {
        return true;
    }
    mDevice = {};
    return Device()->IsConnected();
}
OPERATION_BOUNDARY(kScope)

void KestelSDKProxy::RequireConnection(const char* operation) {
    if (!IsConnected()) {
        throw SDKError(QX_DeviceNotConnected, "qx-Display not connected !", Here(kScope, operation));
    }
}

bool KestelSDKProxy::IsKeyPressed() try {
    RequireConnection();
    return false;
}
OPERATION_BOUNDARY(kScope)

std::uint32_t KestelSDKProxy::GetSampleCount() try {
    return static_cast<std::uint32_t>(GetInfoHolder().mSamples.size());
}
OPERATION_BOUNDARY(kScope)

void KestelSDKProxy::SetMeasureMode(const std::string& name) try {
    Kestel& device = *Device();
    mMode = TranslateMeasureMode(name);
    device.Activate(mMode);
}
OPERATION_BOUNDARY(kScope)

std::string KestelSDKProxy::GetAvailableMeasureModes() try {
    return Device()->HasAmbientLightSupport() ? QX_MODE_EMISSION ";" QX_MODE_AMBIENT_LIGHT : QX_MODE_EMISSION;
}
OPERATION_BOUNDARY(kScope)

template <typename Attempt>
auto KestelSDKProxy::WithOneRetry(Attempt attempt) {
    try {
        return attempt(DeviceForCurrentMode());
    } catch (const std::exception&) {
        mDevice = {};
    }
    return attempt(DeviceForCurrentMode());
}

/// The instrument that a reopening finds need not be the one for which the mode was chosen.
Kestel& KestelSDKProxy::DeviceForCurrentMode() {
    Kestel& device = *Device();
    if (mMode == MeasureModeType::AmbientLight && !device.HasAmbientLightSupport()) {
        throw SDKError(QX_ModeNotSupported, kNoAmbientLight, Here(kScope));
    }
    return device;
}

Kestel::ScreenType KestelSDKProxy::ChosenScreenType() {
    return mMode == MeasureModeType::Emission ? Kestel::TranslateScreenType(Options()[QX_KEY_SCREEN_TYPE])
                                              : Kestel::LCD;
}

Kestel::PatchIntensity KestelSDKProxy::ChosenPatchIntensity() {
    return mMode == MeasureModeType::Emission
               ? Kestel::TranslatePatchIntensity(Options()[QX_KEY_PATCH_INTENSITY])
               : Kestel::Auto;
}

void KestelSDKProxy::Calibrate() try {
    GetInfoHolder().mSamples.clear();
    RequireConnection();
    const Kestel::ScreenType screen = ChosenScreenType();
    WithOneRetry([&](Kestel& device) { device.Calibrate(screen); });
    RecordCalibration();
}
OPERATION_BOUNDARY(kScope)

void KestelSDKProxy::TriggerMeasurement() try {
    OrvixSDK::SampleCache& samples = GetInfoHolder().mSamples;
    samples.clear();
    RequireConnection();
    const Kestel::PatchIntensity intensity = ChosenPatchIntensity();
    const Kestel::ScreenType screen = ChosenScreenType();
    samples = WithOneRetry([&](Kestel& device) { return device.TriggerMeasurement(screen, intensity); });
    RecordMeasurement();
}
OPERATION_BOUNDARY(kScope)

CVMeasureConditions KestelSDKProxy::GetDefaultConditions() {
    CVMeasureConditions conditions;
    conditions.SetIllumination(Internals::CVIllumination(IlluminationEmission));
    conditions.SetColorSpace(ColorSpace::CIEXYZ);
    return conditions;
}

void KestelSDKProxy::GetTriStimulus(float* buffer, std::int32_t /*index*/) try {
    const OrvixSDK::ModeHolder& holder = GetInfoHolder();
    const CVColorVector xyz(holder.mSamples[0], GetDefaultConditions());
    const CVColorVector colour =
        OstralService::GetVector(xyz, holder.mOstral.GetCondition(QX_KEY_COLOR_SPACE));
    std::copy_n(&colour[0], QX_TRISTIMULUS_SIZE, buffer);
}
OPERATION_BOUNDARY(kScope)

void KestelSDKProxy::TriggerCountedScan(std::int32_t /*count*/) try {
    throw SDKError(QX_WrongDeviceType, "This device doesn't support scanning", Here(kScope));
}
OPERATION_BOUNDARY(kScope)

void KestelSDKProxy::GetSpectrum(float* /*buffer*/, std::int32_t /*index*/) try {
    throw SDKError(QX_WrongDeviceType, "This device can measure tristimulus only", Here(kScope));
}
OPERATION_BOUNDARY(kScope)

void KestelSDKProxy::GetDensities(float* /*buffer*/, std::int32_t* /*autoFilterIndex*/,
                                  std::int32_t /*index*/) try {
    throw SDKError(QX_WrongDeviceType, kNoDensities, Here(kScope));
}
OPERATION_BOUNDARY(kScope)

void KestelSDKProxy::GetDensity(float* /*buffer*/, std::int32_t /*index*/) try {
    throw SDKError(QX_WrongDeviceType, kNoDensities, Here(kScope));
}
OPERATION_BOUNDARY(kScope)

void KestelSDKProxy::SetSubstrate(const float* /*spectrum*/) try {
    throw SDKError(QX_WrongDeviceType, kNoDensities, Here(kScope));
}
OPERATION_BOUNDARY(kScope)

void KestelSDKProxy::SetDeviceSpecificOption(const std::string& key, const std::string& value) try {
    Options()[key] = value;
}
OPERATION_BOUNDARY(kScope, "SetOption")

std::string KestelSDKProxy::GetDeviceSpecificOption(const std::string& key) try {
    return KnownAnswer(FindDeviceSpecificOption(key), key, Here(kScope, "GetOption"));
}
OPERATION_BOUNDARY(kScope, "GetOption")

std::string KestelSDKProxy::FindDeviceSpecificOption(const std::string& key) {
    if (key == QX_KEY_SERIAL_NUMBER) {
        return Corvane::lexical_cast<std::string>(Device()->SerialNumber());
    }
    if (key == QX_KEY_MEASUREMENT_MODE) {
        return TranslateMeasureMode(GetMeasureMode());
    }
    if (key == QX_KEY_PHYSICAL_FILTER) {
        return "1";
    }
    const auto entry = Options().find(key);
    return entry != Options().end() ? entry->second : std::string();
}

}  // namespace KestelSDK
