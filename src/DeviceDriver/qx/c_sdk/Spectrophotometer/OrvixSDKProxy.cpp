#include "DeviceDriver/qx/c_sdk/Spectrophotometer/OrvixSDKProxy.h"

#include <algorithm>

#include "DeviceDriver/Generic/Calculation/PatchRecognition/ChartRecognition.h"
#include "DeviceDriver/Generic/Calculation/PatchRecognition/FlashRecognition.h"
#include "DeviceDriver/Generic/Configuration/PropertyId.h"
#include "DeviceDriver/qx/c_sdk/Context.h"
#include "DeviceDriver/qx/c_sdk/Spectrophotometer/OrvixModeSwitcher.h"
#include "Utilities/Tools/LexicalCast.h"
#include "Utilities/Tools/ScopeExit.h"

namespace OrvixSDK {
namespace {

using Corvane::Here;
using Corvane::SmartPointer;
using Corvane::DeviceDriver::Property;
using Corvane::DeviceDriver::PropertyId;
using Corvane::DeviceDriver::qx::OrvixModeSwitcher;

/// A light is weighted by the observer alone.
void SelectEmissionIfLight(MeasureModeType mode, ModeHolder& holder) {
    if (mode == MeasureModeType::Emission || mode == MeasureModeType::AmbientLight ||
        mode == MeasureModeType::AmbientLightScan) {
        holder.mOstral.SetCondition(QX_KEY_ILLUMINATION, Corvane::Ostral::agIlluminationEmission);
    }
}

/// Empty outside the scan modes.
SmartPointer<Recognition> NewRecognition(MeasureModeType mode) {
    using namespace Corvane::DeviceDriver::Generic::Calculation;
    switch (mode) {
    case MeasureModeType::RemissionScan:
        return std::make_shared<ChartRecognition>();
    case MeasureModeType::AmbientLightScan:
        return std::make_shared<FlashRecognition>();
    default:
        return {};
    }
}

}  // namespace

const SmartPointer<Orvix>& OrvixSDKProxy::qx() {
    if (!mDriver) {
        // Declared before the lock: after a failure it joins a thread that may be waiting for that.
        SmartPointer<Orvix> driver;
        const std::lock_guard lock(mDeliveryMutex);
        driver = std::make_shared<Orvix>(this, mDeviceIndex);
        if (!driver->IsOrvixMonitor()) {
            driver->Activate(MeasureModeType::Remission);
        }
        mDriver = driver;
        mDelivering = true;
    }
    return mDriver;
}

void OrvixSDKProxy::Close() {
    {
        const std::lock_guard lock(mDeliveryMutex);
        mDelivering = false;
    }
    mDriver = {};
}

void OrvixSDKProxy::MessageFromDevice(std::int32_t code, std::int32_t parameter) {
    std::unique_lock lock(mDeliveryMutex);
    if (mDelivering) {
        lock.unlock();
        SDKProxy::MessageFromDevice(code, parameter);
    }
}

std::string OrvixSDKProxy::Whoami() {
    return QX_DEVICE_SPECTROPHOTOMETER +
           (mDeviceIndex == 0 ? "" : Corvane::lexical_cast<std::string>(mDeviceIndex));
}

bool OrvixSDKProxy::IsConnected() try { return qx()->IsConnected(); }
OPERATION_BOUNDARY("OrvixSDKProxy")

bool OrvixSDKProxy::IsKeyPressed() try {
    if (!qx()->IsConnected()) {
        throw SDKError(QX_DeviceNotConnected, "qx not connected !", Here("OrvixSDKProxy"));
    }
    return qx()->IsButtonPressed();
}
OPERATION_BOUNDARY("OrvixSDKProxy")

std::uint32_t OrvixSDKProxy::GetSampleCount() try {
    return static_cast<std::uint32_t>(GetInfoHolder().mSamples.size());
}
OPERATION_BOUNDARY("OrvixSDKProxy")

MeasureModeType OrvixSDKProxy::GetMeasureMode() try { return qx()->GetMode(); }
OPERATION_BOUNDARY("OrvixSDKProxy")

void OrvixSDKProxy::SetMeasureMode(const std::string& name) try {
    Orvix& driver = *qx();
    driver.Activate(TranslateMeasureMode(name));
    SelectEmissionIfLight(driver.GetMode(), GetInfoHolder());
}
OPERATION_BOUNDARY("OrvixSDKProxy")

ModeHolder OrvixSDKProxy::NewModeHolder(MeasureModeType mode) const {
    ModeHolder holder;
    SelectEmissionIfLight(mode, holder);
    return holder;
}

std::string OrvixSDKProxy::GetAvailableMeasureModes() {
    Orvix& driver = *qx();
    const OrvixModeSwitcher service(driver, MeasureModeType::Service);
    if (!driver.IsConnected()) {
        return {};
    }
    std::string modes = QX_MODE_EMISSION;
    if (!driver.IsOrvixMonitor()) {
        modes += ";" QX_MODE_REFLECTANCE ";" QX_MODE_REFLECTANCE_SCAN;
    }
    if (driver.HasAmbientLightSupport()) {
        modes += ";" QX_MODE_AMBIENT_LIGHT ";" QX_MODE_AMBIENT_LIGHT_SCAN;
    }
    return modes;
}

void OrvixSDKProxy::Calibrate() try {
    GetInfoHolder().mSamples.clear();
    qx()->Calibrate(true);
    RecordCalibration();
}
OPERATION_BOUNDARY("OrvixSDKProxy")

void OrvixSDKProxy::TriggerMeasurement() try {
    GetInfoHolder().mSamples.clear();
    // Held here, so that nothing the strategy calls can free it, and taken before the instrument is touched.
    const SmartPointer<Recognition> strategy = GetInfoHolder().mRecognition;
    Recognition& recognition = *strategy;
    // A copy, because even a query from a progress callback can reconnect, which frees the driver's.
    const std::vector<SpectrumData> readings = qx()->TriggerMeasurement();
    std::vector<SpectrumData> samples;
    const bool recognised = Recognise(recognition, readings, samples);
    GetInfoHolder().mSamples = samples;
    RecordMeasurement();

    // Set either way: a progress callback's own call may have left an error.
    if (recognised) {
        ClearLastError();
    } else {
        LastError(SDKError(QX_RecognitionFailed, "strip recognition failed", ""));
    }
}
OPERATION_BOUNDARY("OrvixSDKProxy")

void OrvixSDKProxy::TriggerCountedScan(std::int32_t count) try {
    Orvix& driver = *qx();
    const OrvixModeSwitcher scan(driver, MeasureModeType::RemissionScan);
    driver.SetCondition(PropertyId::ScanReadingCount, count);
    try {
        TriggerMeasurement();
    } catch (...) {
        try {
            driver.SetCondition(PropertyId::ScanReadingCount, 0);
        } catch (...) {
            // The scan's own failure is the one to report.
            Corvane::RethrowIfThreadIsEnding();
        }
        throw;
    }
    driver.SetCondition(PropertyId::ScanReadingCount, 0);
}
OPERATION_BOUNDARY("OrvixSDKProxy")

bool OrvixSDKProxy::Recognise(Recognition& recognition, const std::vector<SpectrumData>& readings,
                              std::vector<SpectrumData>& samples) {
    mRecognising = true;
    const Corvane::ScopeExit done([this] { mRecognising = false; });
    return recognition.Execute(readings, samples);
}

void OrvixSDKProxy::SetRecognitionStrategy(bool passThrough) try {
    GetInfoHolder().mRecognition =
        passThrough ? std::make_shared<DummyRecognition>() : NewRecognition(GetMeasureMode());
}
OPERATION_BOUNDARY("OrvixSDKProxy")

bool OrvixSDKProxy::IsRecognitionEnabled() try {
    return !instance_of<DummyRecognition>(GetInfoHolder().mRecognition);
}
OPERATION_BOUNDARY("OrvixSDKProxy")

std::int64_t OrvixSDKProxy::GetTimeSinceLastCalibration() {
    if (qx()->GetMode() != MeasureModeType::Remission) {
        return SDKProxy::GetTimeSinceLastCalibration();
    }
    return now() - ReadFromInstrument(PropertyId::LastCalibrationTime).AsLong();
}

std::int64_t OrvixSDKProxy::GetMeasureCountSinceLastCalibration() {
    if (qx()->GetMode() != MeasureModeType::Remission) {
        return SDKProxy::GetMeasureCountSinceLastCalibration();
    }
    const std::int64_t total = ReadFromInstrument(PropertyId::LampOnMeasurementCount).AsLong();
    return total - ReadFromInstrument(PropertyId::LastCalibrationCounter).AsLong();
}

Property OrvixSDKProxy::ReadFromInstrument(std::uint16_t id) {
    Orvix& driver = *qx();
    const OrvixModeSwitcher service(driver, MeasureModeType::Service);
    return driver.GetCondition(id);
}

void OrvixSDKProxy::GetSpectrum(float* buffer, std::int32_t index) try {
    ContextParameterValidator::ValidateParameter(buffer);
    std::copy_n(GetInfoHolder().mSamples[index].begin(), QX_SPECTRUM_SIZE, buffer);
}
OPERATION_BOUNDARY("OrvixSDKProxy")

void OrvixSDKProxy::GetTriStimulus(float* buffer, std::int32_t index) try {
    ContextParameterValidator::ValidateParameter(buffer);
    const ModeHolder& holder = GetInfoHolder();
    std::ranges::copy(holder.mOstral.GetTristimulus(holder.mSamples[index]), buffer);
}
OPERATION_BOUNDARY("OrvixSDKProxy")

void OrvixSDKProxy::GetDensities(float* buffer, std::int32_t* autoFilterIndex, std::int32_t index) try {
    ModeHolder& holder = GetInfoHolder();
    const auto [densities, filter] = holder.mOstral.GetDensities(holder.mSamples[index]);
    std::ranges::copy(densities, buffer);
    if (holder.mOstral.ChoosesDensityFilter()) {
        holder.Info(QX_KEY_LAST_AUTO_DENSITY_FILTER) = filter;
    }
    if (autoFilterIndex != nullptr) {
        *autoFilterIndex = OstralProvider::GetDensityFilterIndex(filter);
    }
}
OPERATION_BOUNDARY("OrvixSDKProxy")

void OrvixSDKProxy::GetDensity(float* buffer, std::int32_t index) try {
    ModeHolder& holder = GetInfoHolder();
    const auto [density, filter] = holder.mOstral.GetDensity(holder.mSamples[index]);
    *buffer = density;
    holder.Info(QX_KEY_LAST_AUTO_DENSITY_FILTER) = holder.mOstral.ChoosesDensityFilter() ? filter : kNotSet;
}
OPERATION_BOUNDARY("OrvixSDKProxy")

void OrvixSDKProxy::SetSubstrate(const float* spectrum) try {
    GetInfoHolder().mOstral.SetDensitySubstrat(spectrum);
}
OPERATION_BOUNDARY("OrvixSDKProxy")

}  // namespace OrvixSDK
