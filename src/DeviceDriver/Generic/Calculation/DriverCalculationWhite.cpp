/*
 * Turns a reading of the white tile into the correction factors in mWhiteData, after making sure
 * that it is a plausible white. White runs the checks for saturation, row consistency and lamp
 * spectrum, then the calculation, and reports whether the exposure hit its target. CheckWhite
 * samples a copy as an emission to recover the lamp's spectrum, and compares its violet and red
 * shares with fixed windows. A failure in White leaves the white data invalid, even if an older
 * white was good before.
 */
#include <cmath>
#include <numeric>
#include <utility>

#include "DeviceDriver/Generic/Calculation/DriverCalculation.h"
#include "DeviceDriver/Generic/Calculation/ErrorTexts.h"
#include "DeviceDriver/Generic/Configuration/PropertyId.h"
#include "DeviceDriver/Generic/Configuration/PropertyValues.h"
#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Tools/ScopeExit.h"

namespace Corvane::DeviceDriver::Generic::Calculation {
namespace {

constexpr float kMaxRowDeviation = 0.05f;

struct Bands {
    std::size_t first;
    std::size_t count;
};

constexpr std::size_t kGreenBand = 17;  // 550 nm
constexpr Bands kVioletBands{0, 2};     // 380 and 390 nm
constexpr Bands kRedBands{22, 6};       // 600 to 650 nm

struct Window {
    float low;
    float high;

    // NaN lies in no window, so it fails the white check.
    bool Contains(float value) const { return value >= low && value <= high; }
};

/// What a sound lamp emits, relative to green.
struct LampShape {
    Window violet;
    Window red;
};

constexpr LampShape kBareLamp{{0.11f, 0.22f}, {1.35f, 1.6f}};
constexpr LampShape kUvFilteredLamp{{0.0f, 0.05f}, {1.2f, 1.76f}};

float Quotient(float dividend, float divisor, const char* operation) {
    if (divisor == 0.0f) {
        throw CalculationException("Devision by zero", Here("DriverCalculation", operation));
    }
    return dividend / divisor;
}

float RowMean(const SensorData::RawRow& row, std::size_t length) {
    float sum = 0.0f;
    for (std::size_t pixel = 0; pixel < length; ++pixel) {
        sum += static_cast<float>(row[pixel]);
    }
    // An empty row throws here instead of yielding NaN, which the deviation test would let pass.
    return Quotient(sum, static_cast<float>(length), "CheckConsistency");
}

/// The lamp's spectrum relative to green, from the light that the tile reflects.
std::vector<float> LampSpectrum(const std::vector<float>& light, const std::vector<float>& tile) {
    constexpr const char* kOperation = "CheckWhite";
    // The red bands end at index 27, so 28 values also cover green and violet, and Level can take
    // its subspans unchecked.
    if (light.size() < kRedBands.first + kRedBands.count) {
        throw CalculationException(ErrorTexts::kDifferentSize, Here("DriverCalculation", kOperation));
    }
    if (tile.size() < light.size()) {
        throw CalculationException(ErrorTexts::kNoWhiteCorrection, Here("DriverCalculation", kOperation));
    }
    const float green = Quotient(light[kGreenBand], tile[kGreenBand], kOperation);
    std::vector<float> lamp(light.size());
    for (std::size_t band = 0; band < lamp.size(); ++band) {
        // Dividing by the tile leaves the lamp alone, and dividing by green removes its
        // brightness: light of 0.45 on a tile of 0.9 is 0.5, and with green at 0.4 the band
        // becomes 1.25.
        lamp[band] = Quotient(Quotient(light[band], tile[band], kOperation), green, kOperation);
    }
    return lamp;
}

float Level(std::span<const float> spectrum, Bands bands) {
    const auto values = spectrum.subspan(bands.first, bands.count);
    // The absolute value lets a slightly negative violet sum pass behind a UV filter, where the
    // window starts at 0: -0.02 and -0.04 give 0.03.
    return std::abs(std::accumulate(values.begin(), values.end(), 0.0f)) / static_cast<float>(bands.count);
}

}  // namespace

bool DriverCalculation::White(SensorData& reading, bool average, float targetFactor) try {
    ScopeExit forgetWhite([this] { mWhiteData.Invalidate(); });
    try {
        RefuseUnlessWhite(reading);
        CalculateWhite(reading, average);
        // A white that misses the target level is still kept, and the caller learns of it from the
        // result.
        const bool optimal = SensorIsOptimal(reading, targetFactor);
        forgetWhite.Dismiss();
        return optimal;
    } catch (const DeviceDriverException& error) {
        throw CalculationException(std::string("White calculation: ") + error.what(), Here(kScope));
    }
}
OPERATION_BOUNDARY(kScope)

void DriverCalculation::RefuseUnlessWhite(const SensorData& reading) {
    if (SensorIsSaturated(reading)) {
        throw DataException(ErrorTexts::kSaturated, Here(kScope));
    }
    if (!CheckConsistency(reading)) {
        throw DataException("Data is not consistent", Here(kScope));
    }
    if (!CheckWhite(reading)) {
        throw DataException("White check failed", Here(kScope));
    }
}

void DriverCalculation::CalculateWhite(SensorData& reading, bool average) {
    if (average) {
        reading.CreateMeanValue();
    }
    Linearize(reading);
    // The white check has already fitted the dark to this reading.
    for (std::size_t set = 0; set < reading.GetSize(); ++set, reading++) {
        reading -= mDarkData;
    }
    DoMatrixMultiplication(reading);
    mWhiteData = reading;
    mWhiteData.CalculateCorrection(Floats(PropertyId::ReferenceWhite));
    // The factors are already stored when this throws, and the guard in White then invalidates
    // them.
    ThrowUnlessFinite(mWhiteData);
}

bool DriverCalculation::CheckConsistency(const SensorData& reading) try {
    const SensorData::RawRows& rows = reading.LoadRawData();
    reading.ThrowIfRawDataNotValid();
    if (rows.size() < 2) {
        return true;
    }
    const std::size_t length = rows.front().size();
    const float first = RowMean(rows.front(), length);
    for (const SensorData::RawRow& row : std::span(rows).subspan(1)) {
        // Each row is compared with the first, not with its predecessor, so a slow drift adds up
        // and shows. With a first mean of 1000, a row at 960 passes and one at 940 does not.
        if (std::abs(Quotient(first - RowMean(row, length), first, "CheckConsistency")) > kMaxRowDeviation) {
            return false;
        }
    }
    return true;
}
OPERATION_BOUNDARY(kScope)

bool DriverCalculation::CheckWhite(const SensorData& reading) try {
    // An emission sample puts its factors in the white's place.
    WhiteData white = std::exchange(mWhiteData, WhiteData());
    // This runs on a throw as well, so the check leaves mWhiteData as it found it.
    const ScopeExit restoreWhite([&] { mWhiteData = std::move(white); });
    SensorData copy = reading;
    SpectrumData light;
    Sample(copy, light, kEmission);

    const std::vector<float> lamp = LampSpectrum(light.LoadData(), Floats(PropertyId::ReferenceWhite));
    const bool filtered = mProperties.GetProperty(PropertyId::PhysicalFilter).AsLong() == kUvFilter;
    const LampShape& shape = filtered ? kUvFilteredLamp : kBareLamp;
    return shape.violet.Contains(Level(lamp, kVioletBands)) && shape.red.Contains(Level(lamp, kRedBands));
}
OPERATION_BOUNDARY(kScope)

}  // namespace Corvane::DeviceDriver::Generic::Calculation
