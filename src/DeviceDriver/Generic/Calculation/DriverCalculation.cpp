/*
 * Takes raw readings through saturation check, averaging, linearization, dark subtraction and
 * matrix, and then calibrates samples by mode. The dark is subtracted per sensor pixel, before the
 * matrix; white and reference apply per band, after it. The steps alter the reading in place, so a
 * reading can't be passed through twice. The dark, white and reference kept here carry over from
 * call to call, and a sample can itself replace the dark or the white.
 */
#include "DeviceDriver/Generic/Calculation/DriverCalculation.h"

#include <algorithm>

#include "DeviceDriver/Generic/Calculation/ErrorTexts.h"
#include "DeviceDriver/Generic/Configuration/PropertyId.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

// The right side is a whole DarkData with fresh base pairs, so the assignment drops the old ones.
// It is complete before the assignment starts, so a failure keeps the old dark.
void DriverCalculation::Dark(SensorData& reading) try { mDarkData = InternalDark(reading); }
OPERATION_BOUNDARY(kScope)

void DriverCalculation::Dark(SensorData& lowGainShort, SensorData& lowGainLong, SensorData& highGainShort,
                             SensorData& highGainLong) try {
    // Each dark is stored as soon as it is computed, so a failure in a later one leaves the
    // earlier ones replaced. The current dark is not touched.
    mDarkData.SetBaseDark(InternalDark(lowGainShort), false, false);
    mDarkData.SetBaseDark(InternalDark(lowGainLong), false, true);
    mDarkData.SetBaseDark(InternalDark(highGainShort), true, false);
    mDarkData.SetBaseDark(InternalDark(highGainLong), true, true);
}
OPERATION_BOUNDARY(kScope)

DarkData DriverCalculation::InternalDark(SensorData& reading) const try {
    try {
        reading.CreateMeanValue();
        Linearize(reading);
        DarkData dark;
        dark = reading;
        dark.SetHighestSensorValue(reading.MeanRawValue());
        if (!dark.DataIsValid(mProperties.GetProperty(PropertyId::DarkLimitOffset).AsLong())) {
            throw DataException(ErrorTexts::kInvalidResult, Here(kScope));
        }
        return dark;
    } catch (const DeviceDriverException& error) {
        throw CalculationException(std::string("Dark calculation: ") + error.what(), Here(kScope));
    }
}
OPERATION_BOUNDARY(kScope)

bool DriverCalculation::Reference(SensorData& reading) try {
    try {
        LinearizeMean(reading);
        if (!mDarkData.DataIsValid()) {
            throw DataException("Dark data not valid", Here(kScope));
        }
        SubtractDark(reading);
        DoMatrixMultiplication(reading);
        ThrowUnlessFinite(reading);
        // Stored as bands, after dark and matrix, to match the form a transmission sample has when
        // it is divided by this.
        mReferenceData = reading;
        return SensorIsOptimal(reading, 1.0f);
    } catch (const DeviceDriverException& error) {
        mReferenceData.Invalidate();
        throw CalculationException(std::string("Reference calculation: ") + error.what(), Here(kScope));
    }
}
OPERATION_BOUNDARY(kScope)

void DriverCalculation::Sample(SensorData& reading, SpectrumData& result, std::string_view mode) try {
    try {
        LinearizeMean(reading);
        SubtractDark(reading);
        DoMatrixMultiplication(reading);
        Calibrate(reading, mode);
        // Checked before the result is assigned, so a spectrum with an infinity or a NaN is never
        // handed out.
        ThrowUnlessFinite(reading);
        result = reading;
    } catch (const DeviceDriverException& error) {
        result.Invalidate();
        throw CalculationException(std::string("Sample calculation: ") + error.what(), Here(kScope));
    }
}
OPERATION_BOUNDARY(kScope)

void DriverCalculation::ZeroDark() try {
    // Only the values become 0; length, time and gain stay. A reading of another time or gain
    // still makes SubtractDark interpolate, which replaces the zeros.
    BasicData::DataSet& dark = mDarkData.LoadData();
    std::fill(dark.begin(), dark.end(), 0.0f);
}
OPERATION_BOUNDARY(kScope)

void DriverCalculation::InvalidateData(std::string_view which) {
    const std::pair<std::string_view, BasicData*> parts[] = {
        {"White", &mWhiteData}, {"Reference", &mReferenceData}, {"Dark", &mDarkData}};
    for (const auto& [name, data] : parts) {
        if (which == name || which == "All") {
            data->Invalidate();
        }
    }
}

void DriverCalculation::Linearize(SensorData& reading) const try {
    // The table depends on the reading's gain, so the gain must be set beforehand.
    reading.Linearize(Linearization(reading));
}
OPERATION_BOUNDARY(kScope)

void DriverCalculation::DoMatrixMultiplication(SensorData& reading) const try {
    const auto& starts = mProperties.GetProperty(PropertyId::MatrixStartPixels).AsLongVector();
    const auto& counts = mProperties.GetProperty(PropertyId::MatrixPixelCounts).AsLongVector();
    reading.DoMatrixMultiplication(starts, counts, Floats(PropertyId::MatrixCoefficients));
}
OPERATION_BOUNDARY(kScope)

const std::vector<float>& DriverCalculation::Floats(std::uint16_t id) const {
    return mProperties.GetProperty(id).AsFloatVector();
}

const std::vector<float>& DriverCalculation::Linearization(const SensorData& reading) const {
    return Floats(reading.HasHighGain() ? PropertyId::LinearizationHighGain
                                        : PropertyId::LinearizationLowGain);
}

void DriverCalculation::ThrowUnlessFinite(const BasicData& data) {
    if (!data.DataIsFinite()) {
        throw CalculationException(ErrorTexts::kInvalidResult, Here(kScope));
    }
}

void DriverCalculation::LinearizeMean(SensorData& reading) const {
    // Tested before the mean is taken, so a saturated reading is refused before these steps alter
    // it.
    if (SensorIsSaturated(reading)) {
        throw DataException(ErrorTexts::kSaturated, Here(kScope));
    }
    reading.CreateMeanValue();
    Linearize(reading);
}

void DriverCalculation::SubtractDark(SensorData& reading) {
    try {
        // A mismatch is thrown before any value changes, so the second attempt starts from the
        // unaltered reading.
        reading -= mDarkData;
    } catch (const CalculationException&) {
        // The dark was taken at another time or gain.
        mDarkData.Interpolate(reading.GetGain(), reading.GetIntegrationTime());
        // The interpolated dark has the reading's own gain and time, and it stays current, so the
        // next reading with the same settings fits at once. A difference in length still fails
        // here.
        reading -= mDarkData;
    }
}

void DriverCalculation::Calibrate(SensorData& reading, std::string_view mode) {
    if (mode == kRemission) {
        if (!mWhiteData.DataIsValid()) {
            throw DataException("White data not valid", Here(kScope));
        }
        reading *= mWhiteData;
        // Moves on only after the multiplication succeeded. With three whites, four samples use
        // the first, second, third and third again, until ResetWhite.
        mWhiteData++;
    } else if (mode == kEmission || mode == kAmbientLight) {
        // Overwrites the stored white, so reflectance needs a new white calibration afterwards.
        MakeEmissionFactors(reading, mode == kAmbientLight);
        reading *= mWhiteData;
    } else if (mode == kTransmission) {
        if (!mReferenceData.DataIsValid()) {
            throw DataException("Reference data not valid", Here(kScope));
        }
        reading /= mReferenceData;
    } else {
        throw DataException("Unknown measure mode", Here(kScope));
    }
}

void DriverCalculation::MakeEmissionFactors(const SensorData& reading, bool ambientLight) {
    // Only high gain is scaled; low gain is the baseline of 1.
    const float gainFactor =
        reading.HasHighGain() ? mProperties.GetProperty(PropertyId::HighGainFactor).AsFloat() : 1.0f;
    const std::vector<float>& calibration = Floats(PropertyId::EmissionCalibration);
    const std::vector<float>* diffuser = ambientLight ? &Floats(PropertyId::AmbientLightCorrection) : nullptr;
    // A longer correction is accepted, and its surplus entries are not used.
    if (diffuser != nullptr && diffuser->size() < calibration.size()) {
        throw CalculationException(ErrorTexts::kDifferentSize, Here(kScope));
    }
    // Leaves one current set even after the white was invalidated, so LoadData below has something
    // to return. The gain and time are then copied from the reading because the multiplication in
    // Calibrate requires them to match.
    mWhiteData.SetSize(1);
    mWhiteData.SetGain(reading.GetGain());
    mWhiteData.SetIntegrationTime(reading.GetIntegrationTime());
    BasicData::DataSet& factors = mWhiteData.LoadData();
    factors.resize(calibration.size());
    for (std::size_t band = 0; band < factors.size(); ++band) {
        // Dividing by time and gain makes results comparable across settings. A calibration of 2
        // at 0.5 s with a gain factor of 4 gives 2 / 0.5 / 4 = 1, and a diffuser value of 1.5
        // makes it 1.5.
        factors[band] = calibration[band] / reading.GetIntegrationTime() / gainFactor *
                        (diffuser != nullptr ? (*diffuser)[band] : 1.0f);
    }
}

}  // namespace Corvane::DeviceDriver::Generic::Calculation
