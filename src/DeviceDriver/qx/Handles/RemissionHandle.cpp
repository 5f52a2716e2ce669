#include "DeviceDriver/qx/Handles/RemissionHandle.h"

#include <algorithm>

#include "DeviceDriver/Generic/Configuration/PropertyValues.h"
#include "DeviceDriver/Generic/Utilities/Timing.h"
#include "DeviceDriver/qx/LowLevel/Memory/PontaroLog.h"
#include "Platform/SaturatingCast.h"
#include "Utilities/Exceptions/OperationBoundary.h"

namespace Corvane::DeviceDriver::Generic::Measurement {
namespace {

using Corvane::Utilities::Tools::DateTime;

// Milliseconds for the lamp to cool, so that it starts each reading alike.
constexpr std::uint32_t kPauseBeforeMeasurement = 1000;
constexpr std::uint32_t kPauseBeforeCalibration = 1500;
constexpr std::uint32_t kPauseBeforeTestReading = 500;

constexpr std::int64_t kLampStaysWarm = 1;  // whole seconds
constexpr float kFullLevel = 1.0f;

/// A row of the log, which the table may make longer than a reading.
SensorData::RawRow StoredRow(const qx::LowLevel::PontaroLog& log, std::uint16_t id) {
    SensorData::RawRow row = log.GetItem(id).AsLongVector();
    row.resize(std::min(row.size(), kPixelCount));
    return row;
}

}  // namespace

RemissionHandle::RemissionHandle(const SmartPointer<LowLevelDriver>& driver) try
    : MeasurementHandle(driver, {{PropertyId::LampOff, 0},
                                 {PropertyId::IntegrationTime, 0.02f},
                                 {PropertyId::ReadingCount, 1},
                                 {PropertyId::AdaptiveMode, 1}}) {
    // A log that is never written back holds no calibration made since, so then the host has to calibrate.
    try {
        if (mLowLevelDriver->CanStoreLog()) {
            PrepareStoredWhiteData();
        }
    } catch (...) {
        // Measurements then fail until the host calibrates.
        RethrowIfThreadIsEnding();
    }
}
OPERATION_BOUNDARY("RemissionHandle")

void RemissionHandle::Calibrate(bool /*dark*/) try {
    const ScopeExit noteUse([this] { mLastMeasurementTime.SetNow(); });
    const bool adaptive = IsAdaptive();
    CoolDownIfJustUsed(kPauseBeforeCalibration);
    TileReadings tile = ReadTile();
    if (!adaptive) {
        mCalculation.White(tile.white, true, kFullLevel);
    } else if (!TryWhite(tile.white)) {
        tile = CalibrateWithNewTime();
    }
    // A white that the instrument does not hold would be replaced by an older one at the next reconnection.
    auto forgetWhite = ForgetWhiteUnlessDismissed();
    StoreCalibration(tile);
    forgetWhite.Dismiss();
}
OPERATION_BOUNDARY("RemissionHandle")

void RemissionHandle::TriggerMeasurement() try {
    const ScopeExit noteUse([this] { mLastMeasurementTime.SetNow(); });
    if (Long(PropertyId::SkipDarkMeasurement) == 0) {
        CoolDownIfJustUsed(kPauseBeforeMeasurement);
        TriggerDarkMeasurement();
    }
    SpectrumData spectrum = Calculate(TriggerPhysicalMeasurement(), DriverCalculation::kRemission);
    SpectrumCorrection(spectrum);
    SetMeasurementResult(std::move(spectrum));
}
OPERATION_BOUNDARY("RemissionHandle")

void RemissionHandle::PrepareStoredWhiteData() try {
    const qx::LowLevel::PontaroLog& log = mLowLevelDriver->GetLogData(true);
    const std::int32_t gain = log.GetItem(PropertyId::LastCalibrationGain).AsLong();
    const float time = log.GetItem(PropertyId::LastCalibrationIntegrationTime).AsFloat();
    SensorData dark({StoredRow(log, PropertyId::LastCalibrationDarkRaw)}, time, gain);
    SensorData white({StoredRow(log, PropertyId::LastCalibrationWhiteRaw)}, time, gain);
    mCalculation.Dark(dark);
    mCalculation.White(white, true, kFullLevel);
    Set({{PropertyId::IntegrationTime, time}, {PropertyId::Gain, gain}});
}
OPERATION_BOUNDARY("RemissionHandle")

RemissionHandle::TileReadings RemissionHandle::ReadTile() {
    SensorData::RawRow dark = TriggerDarkMeasurement();
    return {std::move(dark), TriggerPhysicalMeasurement()};
}

/// Whether the white is usable and at its target level.
bool RemissionHandle::TryWhite(SensorData& white) {
    try {
        return mCalculation.White(white, true, kFullLevel);
    } catch (...) {
        RethrowIfThreadIsEnding();
        return false;
    }
}

RemissionHandle::TileReadings RemissionHandle::CalibrateWithNewTime() {
    auto forgetWhite = ForgetWhiteUnlessDismissed();
    float time = mCalculation.GetSaveIntegrationTime();
    Set(PropertyId::IntegrationTime, time);
    Timing::Instance()->DeviceDriverSleep(kPauseBeforeTestReading);
    mCalculation.NewIntegrationTime(TriggerPhysicalMeasurement(), time, kFullLevel, true);

    Set(PropertyId::IntegrationTime, time);
    Timing::Instance()->DeviceDriverSleep(kPauseBeforeCalibration);
    TileReadings tile = ReadTile();
    mCalculation.White(tile.white, true, kFullLevel);
    forgetWhite.Dismiss();
    return tile;
}

// All items go in at once: a write-back between them would store a new dark with an old white. The log goes
// to the instrument at once, since a reconnection before the next write-back would bring back the old
// calibration, and measure with it as if nothing had happened.
void RemissionHandle::StoreCalibration(const TileReadings& tile) {
    qx::LowLevel::PontaroLog& log = mLowLevelDriver->GetLogData(true);
    const std::pair<std::uint16_t, Property> values[] = {
        {PropertyId::LastCalibrationDarkRaw, tile.dark},
        {PropertyId::LastCalibrationWhiteRaw, tile.white.LoadRawData().front()},
        {PropertyId::LastCalibrationGain, tile.white.GetGain()},
        {PropertyId::LastCalibrationIntegrationTime, tile.white.GetIntegrationTime()},
        {PropertyId::LastCalibrationTime, SaturatingCast<std::int32_t>(DateTime().GetLongTime())},
        {PropertyId::LastCalibrationCounter, log.GetItem(PropertyId::LampOnMeasurementCount).AsLong()},
    };
    Properties items;
    Properties before;
    for (const auto& [id, value] : values) {
        items.SetProperty(id, log.Fit(id, value));
        before.SetProperty(id, log.GetItem(id));
    }
    log.SetItems(items);
    if (!mLowLevelDriver->CanStoreLog()) {
        return;  // kept for this connection, which is all that such an instrument allows
    }
    try {
        Properties writeBack;
        writeBack.SetProperty(PropertyId::LogDump, 1);
        mLowLevelDriver->StoreData(writeBack);
    } catch (...) {
        // Back to what the instrument holds, so that no later write-back stores a calibration that failed.
        log.SetItems(before);
        throw;
    }
}

void RemissionHandle::CoolDownIfJustUsed(std::uint32_t milliseconds) const {
    if (DateTime().GetLongTime() - mLastMeasurementTime.GetLongTime() <= kLampStaysWarm) {
        Timing::Instance()->DeviceDriverSleep(milliseconds);
    }
}

}  // namespace Corvane::DeviceDriver::Generic::Measurement
