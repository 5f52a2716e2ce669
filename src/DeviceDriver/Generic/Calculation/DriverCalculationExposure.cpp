/*
 * Judges a reading's exposure and computes the integration time for the next one.
 * NewIntegrationTime first has IdealTime scale the old time by the ratio of the wanted signal to
 * the measured one, then has WithinLimits hold the result between two properties, and finally
 * settles the gain. Its return value tells whether the new time is meant for high gain.
 */
#include <algorithm>
#include <cmath>

#include "DeviceDriver/Generic/Calculation/DriverCalculation.h"
#include "DeviceDriver/Generic/Calculation/ErrorTexts.h"
#include "DeviceDriver/Generic/Configuration/PropertyId.h"
#include "Platform/SaturatingCast.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Calculation {
namespace {

constexpr std::uint32_t kSaturatedPixelsAllowed = 10;  // for each row
constexpr float kLevelTolerance = 0.05f;
constexpr float kFaintestSignal = 1.0e-15f;

constexpr float kLongestLowGainTime = 2.0f;   // seconds
constexpr float kLongestHighGainTime = 1.0f;  // seconds
constexpr float kHighGainSpeedUp = 10.0f;

float FiniteTime(const Properties& constants, std::uint16_t id) {
    const float time = constants.GetProperty(id).AsFloat();
    // A NaN limit would make the comparisons with it in WithinLimits false, and so switch that
    // limit off without a word.
    if (!std::isfinite(time)) {
        throw CalculationException(ErrorTexts::kInvalidResult, Here("DriverCalculation"));
    }
    return time;
}

/// A negative time means that no light was seen.
float AtHighGain(float lowGainTime) {
    const float time = lowGainTime / kHighGainSpeedUp;
    return time < 0.0f ? kLongestHighGainTime : std::min(time, kLongestHighGainTime);
}

}  // namespace

bool DriverCalculation::SensorIsSaturated(const SensorData& reading) const try {
    const auto id =
        reading.HasHighGain() ? PropertyId::SaturationLevelHighGain : PropertyId::SaturationLevelLowGain;
    return reading.SensorIsSaturated(mProperties.GetProperty(id).AsLong(), kSaturatedPixelsAllowed);
}
OPERATION_BOUNDARY(kScope)

bool DriverCalculation::SensorIsOptimal(const SensorData& reading, float targetFactor) const try {
    const std::int64_t highest = reading.HighestRawValue();
    const std::int32_t level = TargetLevel(targetFactor);
    // At a target level of 40000 the highest value must lie less than 2000 counts away. The
    // subtraction runs in 64 bits, so extreme values cannot overflow it.
    return static_cast<float>(std::abs(highest - level)) < kLevelTolerance * static_cast<float>(level);
}
OPERATION_BOUNDARY(kScope)

bool DriverCalculation::NewIntegrationTime(const SensorData& reading, float& time, float targetFactor,
                                           bool strict) const try {
    float ideal = 0.0f;
    try {
        // The caller's time is overwritten before the limits are applied, so it holds the ideal
        // value when WithinLimits throws.
        time = ideal = IdealTime(reading, time, targetFactor);
        time = WithinLimits(ideal, targetFactor, strict);
    } catch (const DeviceDriverException& error) {
        throw CalculationException(std::string("New integration time: ") + error.what(), Here(kScope));
    }
    if (reading.HasHighGain()) {
        time = std::min(time, kLongestHighGainTime);
        return true;
    }
    if (time > kLongestLowGainTime) {
        // The ideal time counts here, not the limited one: 5 s becomes 0.5 s, and 30 s becomes 1
        // s, the longest allowed at high gain.
        time = AtHighGain(ideal);
        return true;
    }
    return false;
}
OPERATION_BOUNDARY(kScope)

float DriverCalculation::GetSaveIntegrationTime() const try {
    return FiniteTime(mProperties, PropertyId::SaveIntegrationTime);
}
OPERATION_BOUNDARY(kScope)

std::int32_t DriverCalculation::TargetLevel(float targetFactor) const {
    const auto target = static_cast<float>(mProperties.GetProperty(PropertyId::TargetRawLevel).AsLong());
    return SaturatingCast<std::int32_t>(target * targetFactor);
}

float DriverCalculation::IdealTime(const SensorData& reading, float time, float targetFactor) const {
    const std::int32_t highest = reading.HighestRawValue();
    const std::int32_t level = TargetLevel(targetFactor);
    float signal = 0.0f;
    float wanted = 0.0f;
    SensorData::LinearizeCore(highest, signal, Linearization(reading));
    SensorData::LinearizeCore(level, wanted, Linearization(reading));
    // A time of 0.1 s with a signal of 0.3 and 0.6 wanted gives 0.2 s. A signal of zero yields a
    // huge time instead of a division by zero, and WithinLimits then deals with it like any other
    // time that is too long.
    const float ideal = time * wanted / (signal == 0.0f ? kFaintestSignal : signal);
    // Infinity may pass, because WithinLimits can compare it. NaN would slip through each
    // comparison there.
    if (std::isnan(ideal)) {
        throw CalculationException(ErrorTexts::kInvalidResult, Here(kScope));
    }
    return ideal;
}

float DriverCalculation::WithinLimits(float time, float targetFactor, bool strict) const {
    const float longest = FiniteTime(mProperties, PropertyId::MaxIntegrationTime);
    const float shortest = FiniteTime(mProperties, PropertyId::SaveIntegrationTime);
    const auto limitTo = [&](float limit, bool hopeless, const char* complaint) {
        if (strict && hopeless) {
            throw CalculationException(complaint, Here(kScope, "WithinLimits"));
        }
        time = limit;
    };
    if (time < 0.0f) {
        limitTo(longest, true, "No light");
    }
    // A limit is hopeless only when the full target level lies beyond it as well.
    if (time > longest) {
        limitTo(longest, time / targetFactor > longest, "Too little light");
    }
    if (time < shortest) {
        // With a factor of 0.5 and a shortest time of 0.015 s, an ideal 0.01 s is raised to 0.015
        // s even in strict mode, since the full level would need 0.02 s.
        limitTo(shortest, time / targetFactor < shortest, "Too much light");
    }
    return time;
}

}  // namespace Corvane::DeviceDriver::Generic::Calculation
