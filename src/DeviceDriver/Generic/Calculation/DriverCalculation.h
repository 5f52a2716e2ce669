#pragma once

#include <string_view>

#include "DeviceDriver/Generic/Calculation/DarkData.h"
#include "DeviceDriver/Generic/Calculation/ReferenceData.h"
#include "DeviceDriver/Generic/Calculation/SpectrumData.h"
#include "DeviceDriver/Generic/Calculation/WhiteData.h"
#include "DeviceDriver/Generic/Configuration/Properties.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

/// Turns raw readings into calibrated spectra, and holds the dark, white and reference of one measure mode.
/// Readings are processed in place. One thread at a time.
///
/// `Dark`, `White`, `Reference`, `Sample` and `NewIntegrationTime` report bad data as a
/// `CalculationException` whose message starts with the calculation's name. A missing constant is a
/// `ResourceException`.
class DriverCalculation {
public:
    // The kinds of sample.
    static constexpr std::string_view kRemission = "Remission";
    static constexpr std::string_view kEmission = "Emission";
    static constexpr std::string_view kAmbientLight = "AmbientLight";
    static constexpr std::string_view kTransmission = "Transmission";

    /// Keeps its own copy of the instrument's factory calibration.
    explicit DriverCalculation(Properties calibration) : mProperties(std::move(calibration)) {}

    /// Makes this reading the dark, and forgets the base darks. A reading that is too bright changes nothing.
    void Dark(SensorData& reading);

    /// Stores the base darks, from which a dark is interpolated whenever the current one does not fit a
    /// reading.
    void Dark(SensorData& lowGainShort, SensorData& lowGainLong, SensorData& highGainShort,
              SensorData& highGainLong);

    /// Calibrates reflectance on a reading of the white tile: with its mean, or else with one white for each
    /// of its rows. Returns `SensorIsOptimal`. A failure leaves no white at all.
    bool White(SensorData& reading, bool average, float targetFactor);

    /// Calibrates transmission. Returns `SensorIsOptimal`. Bad data leaves no reference at all.
    bool Reference(SensorData& reading);

    /// The finite spectrum of the reading's mean; bad data leaves an empty one. Each reflectance moves on to
    /// the next white. Emission and ambient light put their factors in the white's place.
    void Sample(SensorData& reading, SpectrumData& result, std::string_view mode);

    /// Goes back to the first white, for the start of a scan.
    void ResetWhite() { mWhiteData.Begin(); }
    void ZeroDark();

    /// Takes "White", "Reference", "Dark" or "All", and ignores anything else. The base darks stay.
    void InvalidateData(std::string_view which);

    bool SensorIsSaturated(const SensorData& reading) const;

    /// Whether the highest raw value is within 5 % of that share of the target level.
    bool SensorIsOptimal(const SensorData& reading, float targetFactor) const;

    /// Scales the reading's time so that it would reach that share of the target level, within the
    /// instrument's limits. A strict call fails where they do not suffice. Returns whether the new time is
    /// for high gain.
    bool NewIntegrationTime(const SensorData& reading, float& time, float targetFactor, bool strict) const;

    /// The instrument's shortest integration time, in seconds.
    float GetSaveIntegrationTime() const;

    // The single steps.

    DarkData InternalDark(SensorData& reading) const;
    void Linearize(SensorData& reading) const;
    void DoMatrixMultiplication(SensorData& reading) const;

    /// Whether the mean of every raw row is within 5 % of the first one's.
    static bool CheckConsistency(const SensorData& reading);

    /// Whether the reading has the shape of the instrument's lamp on its tile.
    bool CheckWhite(const SensorData& reading);

private:
    static constexpr const char* kScope = "DriverCalculation";

    static void ThrowUnlessFinite(const BasicData& data);

    const std::vector<float>& Floats(std::uint16_t id) const;
    const std::vector<float>& Linearization(const SensorData& reading) const;
    std::int32_t TargetLevel(float targetFactor) const;
    float IdealTime(const SensorData& reading, float time, float targetFactor) const;
    float WithinLimits(float time, float targetFactor, bool strict) const;

    void RefuseUnlessWhite(const SensorData& reading);
    void CalculateWhite(SensorData& reading, bool average);
    void LinearizeMean(SensorData& reading) const;
    void SubtractDark(SensorData& reading);
    void Calibrate(SensorData& reading, std::string_view mode);
    void MakeEmissionFactors(const SensorData& reading, bool ambientLight);

    Properties mProperties;
    WhiteData mWhiteData;
    ReferenceData mReferenceData;
    DarkData mDarkData;
};

}  // namespace Corvane::DeviceDriver::Generic::Calculation

namespace Corvane::DeviceDriver {
using Generic::Calculation::DriverCalculation;
}  // namespace Corvane::DeviceDriver
