#pragma once

#include "DeviceDriver/Generic/Calculation/DriverCalculation.h"
#include "DeviceDriver/Generic/Configuration/PropertyId.h"
#include "DeviceDriver/Generic/LowLevelDriver.h"
#include "DeviceDriver/Generic/Measurement/HighLevelDriver.h"
#include "Utilities/Tools/ScopeExit.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

using Calculation::EMISSION_GAIN_HIGH;
using Calculation::EMISSION_GAIN_LOW;

/// What all modes share: the way to the instrument, a calculation, the conditions and the last result.
class MeasurementHandle : public HighLevelDriver {
public:
    const std::vector<SpectrumData>& GetMeasurementResult() const override { return mMeasurementResult; }

    /// Takes any id and any type. The instrument gets all conditions with this handle's next measurement.
    void SetCondition(std::uint16_t id, const Property& value) override;

    /// Throws `ResourceException` for a condition that this handle does not hold.
    Property GetCondition(std::uint16_t id) const override;

    bool LockHandle() override;
    void UnlockHandle() override;

    const Properties& GetPhysicalConditions() const { return mPhysicalConditions; }
    Properties& GetPhysicalConditions() { return mPhysicalConditions; }

    /// Measures with the conditions as they stand. Throws `DataException` when no reading arrives.
    SensorData TriggerPhysicalMeasurement();

    /// The same with all of a scan's readings, of which there may be none.
    std::vector<SensorData> TriggerPhysicalMeasurementScan();

    /// Measures a spot with the lamp off and makes it the calculation's dark. Returns its mean raw row.
    SensorData::RawRow TriggerDarkMeasurement();

protected:
    using Conditions = std::vector<std::pair<std::uint16_t, Property>>;

    /// Starts with the conditions for emission, changed by the mode's own defaults.
    explicit MeasurementHandle(const SmartPointer<LowLevelDriver>& driver, const Conditions& defaults = {});

    // They throw `DataException` when the host has stored a value of the other kind.
    std::int32_t Long(std::uint16_t id) const { return mPhysicalConditions.GetProperty(id).AsLong(); }
    float Float(std::uint16_t id) const { return mPhysicalConditions.GetProperty(id).AsFloat(); }

    bool IsAdaptive() const { return Long(PropertyId::AdaptiveMode) != 0; }

    void Set(std::uint16_t id, const Property& value) { mPhysicalConditions.SetProperty(id, value); }
    void Set(const Conditions& conditions);

    /// A guard that sets these conditions on every way out of its scope.
    auto SetOnExit(Conditions conditions) {
        return ScopeExit([this, conditions = std::move(conditions)] { Set(conditions); });
    }

    /// A guard for a calibration whose white must not outlive its failure, such as one that changes the
    /// integration time: the calculation accepts a white that is up to a millisecond off, so one that
    /// outlived a failure would give wrong results without any error.
    auto ForgetWhiteUnlessDismissed() {
        return ScopeExit([this] { mCalculation.InvalidateData("White"); });
    }

    /// Takes the reading by value, so that a long scan's raw rows go as its spectra come.
    SpectrumData Calculate(SensorData reading, std::string_view mode);
    std::vector<SpectrumData> Calculate(std::vector<SensorData> readings, std::string_view mode);

    /// Multiplies by `CorrecturSpectrum`, if that is set and has a factor for each band.
    void SpectrumCorrection(SpectrumData& spectrum) const;

    void SetMeasurementResult(SpectrumData spectrum);
    void SetMeasurementResult(std::vector<SpectrumData> spectra) { mMeasurementResult = std::move(spectra); }
    void ClearMeasurementResult() { SetMeasurementResult(std::vector<SpectrumData>()); }

    SmartPointer<LowLevelDriver> mLowLevelDriver;
    DriverCalculation mCalculation;

private:
    Properties mPhysicalConditions;
    std::vector<SpectrumData> mMeasurementResult;
};

}  // namespace Corvane::DeviceDriver::Generic::Measurement
