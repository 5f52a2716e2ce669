/*
 * Takes darks and turns spot readings of emitted light into spectra. In plain mode a single dark
 * is taken with the conditions as they stand. In adaptive mode calibration takes four base darks
 * instead, and each measurement first chooses its integration time and gain from test readings.
 */
#include "DeviceDriver/qx/Handles/EmissionHandle.h"

#include "Utilities/Exceptions/OperationBoundary.h"

namespace Corvane::DeviceDriver::Generic::Measurement {
namespace {

/// Each base dark gathers a second of signal.
struct Exposure {
    float time;  // seconds
    std::int32_t readings;
};

// 100 readings of 0.01 s make one second, as does the single long one.
constexpr Exposure kShortDark{0.01f, 100};
constexpr Exposure kLongDark{1.0f, 1};

constexpr float kTestTime = 0.25f;  // seconds

}  // namespace

void EmissionHandle::Calibrate(bool /*dark*/) try {
    if (IsAdaptive()) {
        // `Optimize` may later choose another time or gain, which a single dark would not match.
        TakeBaseDarks();
    } else {
        TriggerDarkMeasurement();
    }
}
OPERATION_BOUNDARY("EmissionHandle")

void EmissionHandle::TriggerMeasurement() try {
    // `Whoami` is virtual, so a derived mode gets its own calculation from this same line.
    SetMeasurementResult(Calculate(InternalMeasurement(), Whoami()));
}
OPERATION_BOUNDARY("EmissionHandle")

SensorData EmissionHandle::InternalDarkMeasurement(float time, std::int32_t gain, std::int32_t readings) try {
    // Has to precede the dark measurement, which uses the conditions as they stand.
    Set({{PropertyId::IntegrationTime, time},
         {PropertyId::Gain, gain},
         {PropertyId::ReadingCount, readings}});
    return SensorData({TriggerDarkMeasurement()}, time, gain);
}
OPERATION_BOUNDARY("EmissionHandle")

SensorData EmissionHandle::InternalMeasurement() try {
    if (IsAdaptive()) {
        Optimize();
    }
    return TriggerPhysicalMeasurement();
}
OPERATION_BOUNDARY("EmissionHandle")

bool EmissionHandle::Optimize() try {
    float time = kTestTime;
    Set({{PropertyId::IntegrationTime, time}, {PropertyId::Gain, EMISSION_GAIN_LOW}});
    SensorData test = TriggerPhysicalMeasurement();
    // A saturated reading does not show how bright the light is, so the test is repeated with
    // another time.
    if (mCalculation.SensorIsSaturated(test)) {
        time = mCalculation.GetSaveIntegrationTime();
        Set(PropertyId::IntegrationTime, time);
        test = TriggerPhysicalMeasurement();
    }
    // `time` goes in as the test's time and comes back as the chosen one.
    const bool highGain = mCalculation.NewIntegrationTime(test, time, 1.0f, false);
    Set({{PropertyId::IntegrationTime, time},
         {PropertyId::Gain, highGain ? EMISSION_GAIN_HIGH : EMISSION_GAIN_LOW}});
    return true;
}
OPERATION_BOUNDARY("EmissionHandle")

void EmissionHandle::TakeBaseDarks() {
    // Read before the first dark changes them, since `InternalDarkMeasurement` leaves its own
    // values set.
    const auto restore = SetOnExit({{PropertyId::IntegrationTime, Float(PropertyId::IntegrationTime)},
                                    {PropertyId::Gain, Long(PropertyId::Gain)},
                                    {PropertyId::ReadingCount, Long(PropertyId::ReadingCount)}});
    const auto take = [this](Exposure exposure, std::int32_t gain) {
        return InternalDarkMeasurement(exposure.time, gain, exposure.readings);
    };
    SensorData lowShort = take(kShortDark, EMISSION_GAIN_LOW);
    SensorData lowLong = take(kLongDark, EMISSION_GAIN_LOW);
    SensorData highShort = take(kShortDark, EMISSION_GAIN_HIGH);
    SensorData highLong = take(kLongDark, EMISSION_GAIN_HIGH);
    mCalculation.Dark(lowShort, lowLong, highShort, highLong);
}

}  // namespace Corvane::DeviceDriver::Generic::Measurement
