/*
 * Measures reflectance as a scan and takes the whites that the scan is computed with. In adaptive
 * mode Calibrate first has ChooseIntegrationTime set the integration time from a test reading;
 * then TakeWhites measures dark and white. TriggerMeasurement takes a fresh dark, scans and
 * calculates with the same mCalculation, so a calibration has to come first.
 */
#include "DeviceDriver/qx/Handles/RemissionScanHandle.h"

#include <algorithm>

#include "DeviceDriver/Generic/Configuration/PropertyValues.h"
#include "DeviceDriver/Generic/Utilities/Timing.h"
#include "Platform/SaturatingCast.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Measurement {
namespace {

constexpr std::uint32_t kLampCoolingPause = 1000;  // milliseconds

// In seconds, and float on purpose: 0.1f / 0.05f is 2, where double gives 1.
constexpr float kDarkDuration = 0.1f;
constexpr float kWhiteDuration = 1.0f;

}  // namespace

// The try stands before the initializer list, so a failure in the base class constructor passes
// through the boundary too.
RemissionScanHandle::RemissionScanHandle(const SmartPointer<LowLevelDriver>& driver) try
    : MeasurementHandle(driver, {{PropertyId::LampOff, 0},
                                 {PropertyId::ScanMode, 1},
                                 {PropertyId::IntegrationTime, 0.02f},
                                 {PropertyId::ReadingCount, 10},
                                 {PropertyId::AdaptiveMode, 1}}) {}
OPERATION_BOUNDARY("RemissionScanHandle")

void RemissionScanHandle::Calibrate(bool /*dark*/) try {
    // Put back on return and on a throw alike. The integration time is not in this list, so the
    // chosen one stays for the scans.
    const auto restore = SetOnExit({{PropertyId::ScanMode, GetCondition(PropertyId::ScanMode)},
                                    {PropertyId::ReadingCount, GetCondition(PropertyId::ReadingCount)}});
    const bool adaptive = IsAdaptive();
    SetReadingCountFor(kDarkDuration);
    Set(PropertyId::ScanMode, 0);
    const float targetFactor = Float(PropertyId::ScanTargetFactor);
    const float shortestTime = Float(PropertyId::ScanMinIntegrationTime);

    Timing::Instance()->DeviceDriverSleep(kLampCoolingPause);
    if (!adaptive) {
        TakeWhites(targetFactor);
        return;
    }
    auto forgetWhite = ForgetWhiteUnlessDismissed();
    ChooseIntegrationTime(targetFactor, shortestTime);
    // The test reading has warmed the lamp, and the whites are to follow its warm-up from the
    // start.
    Timing::Instance()->DeviceDriverSleep(kLampCoolingPause);
    TakeWhites(targetFactor);
    forgetWhite.Dismiss();
}
OPERATION_BOUNDARY("RemissionScanHandle")

void RemissionScanHandle::TriggerMeasurement() try {
    ClearMeasurementResult();
    mCalculation.ResetWhite();
    TriggerDarkMeasurement();
    std::vector<SpectrumData> spectra =
        Calculate(TriggerPhysicalMeasurementScan(), DriverCalculation::kRemission);
    for (SpectrumData& spectrum : spectra) {
        SpectrumCorrection(spectrum);
    }
    SetMeasurementResult(std::move(spectra));
}
OPERATION_BOUNDARY("RemissionScanHandle")

void RemissionScanHandle::ChooseIntegrationTime(float targetFactor, float shortestTime) {
    float time = mCalculation.GetSaveIntegrationTime();
    Set(PropertyId::IntegrationTime, time);
    TriggerDarkMeasurement();
    SensorData test = TriggerPhysicalMeasurement();
    mCalculation.NewIntegrationTime(test, time, targetFactor, true);
    // Only for its checks: a time that was chosen on something other than the tile must not be used.
    mCalculation.White(test, false, targetFactor);
    Set(PropertyId::IntegrationTime, std::max(shortestTime, time));
}

void RemissionScanHandle::TakeWhites(float targetFactor) {
    TriggerDarkMeasurement();
    // Set after the dark, which keeps the count from Calibrate, and after the integration time is
    // settled, since the count depends on it.
    SetReadingCountFor(kWhiteDuration);
    SensorData white = TriggerPhysicalMeasurement();
    mCalculation.White(white, false, targetFactor);
}

void RemissionScanHandle::SetReadingCountFor(float duration) {
    const float time = Float(PropertyId::IntegrationTime);
    // Written this way round so that NaN is refused along with zero and negative times.
    if (!(time > 0.0f)) {
        throw DataException("Data not valid", Here("RemissionScanHandle"));
    }
    // At 0.02 seconds the dark gets 0.1 / 0.02 = 5 readings and the white 50, if the maximum
    // allows. At 0.5 the dark's 0.2 is cut to 0 and raised to 1.
    Set(PropertyId::ReadingCount,
        std::clamp(SaturatingCast<std::int32_t>(duration / time), 1, kMaxReadingCount));
}

}  // namespace Corvane::DeviceDriver::Generic::Measurement
