#include "DeviceDriver/Generic/Measurement/MeasurementHandle.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Measurement {
namespace {

// This is a wait for another thread, not for an instrument, so it runs on real time.
constexpr std::chrono::seconds kLockTimeout{10};

struct HandleLock {
    std::timed_mutex mutex;
    std::atomic<std::thread::id> holder;

    bool IsHeldByCaller() const { return holder == std::this_thread::get_id(); }
};

/// It outlives every handle, also during exit. Unlike a `Mutex` it owns no memory, which an unloaded library
/// would leak.
HandleLock& TheHandleLock() {
    static_assert(std::is_trivially_destructible_v<HandleLock>);
    static HandleLock lock;
    return lock;
}

Properties Load(const LowLevelDriver& driver, const char* name) {
    Properties container(name);
    driver.LoadData(container);
    return container;
}

}  // namespace

MeasurementHandle::MeasurementHandle(const SmartPointer<LowLevelDriver>& driver,
                                     const Conditions& defaults) try
    : mLowLevelDriver(driver),
      mCalculation(Load(*driver, "CalibrationData")),
      mPhysicalConditions(Load(*driver, "PhysicalConditions")) {
    Set({{PropertyId::LampOff, 1},
         {PropertyId::ExtraTime, 0.2f},
         {PropertyId::Gain, EMISSION_GAIN_LOW},
         {PropertyId::SkipDarkMeasurement, 0},
         {PropertyId::ScanMode, 0},
         {PropertyId::IntegrationTime, 0.5f},
         {PropertyId::ReadingCount, 2},
         {PropertyId::AdaptiveMode, 0},
         {PropertyId::SimulatedDark, 0},
         {PropertyId::AllowLogDump, 1}});
    Set(defaults);
}
OPERATION_BOUNDARY("MeasurementHandle")

void MeasurementHandle::SetCondition(std::uint16_t id, const Property& value) try { Set(id, value); }
OPERATION_BOUNDARY("MeasurementHandle", "SetPhysicalCondition")

Property MeasurementHandle::GetCondition(std::uint16_t id) const try {
    return mPhysicalConditions.GetProperty(id);
}
OPERATION_BOUNDARY("MeasurementHandle", "GetPhysicalCondition")

bool MeasurementHandle::LockHandle() {
    HandleLock& lock = TheHandleLock();
    if (lock.IsHeldByCaller() || !lock.mutex.try_lock_for(kLockTimeout)) {
        return false;
    }
    lock.holder = std::this_thread::get_id();
    return true;
}

void MeasurementHandle::UnlockHandle() {
    HandleLock& lock = TheHandleLock();
    if (lock.IsHeldByCaller()) {
        lock.holder = std::thread::id();
        lock.mutex.unlock();
    }
}

SensorData MeasurementHandle::TriggerPhysicalMeasurement() try {
    std::vector<SensorData> readings = mLowLevelDriver->ExecuteMeasurement(mPhysicalConditions);
    if (readings.empty() || !readings.front().RawDataIsValid()) {
        throw DataException("Data not valid", Here("MeasurementHandle"));
    }
    return std::move(readings.front());
}
OPERATION_BOUNDARY("MeasurementHandle")

std::vector<SensorData> MeasurementHandle::TriggerPhysicalMeasurementScan() try {
    return mLowLevelDriver->ExecuteMeasurement(mPhysicalConditions);
}
OPERATION_BOUNDARY("MeasurementHandle", "TriggerPhysicalMeasurementStrip")

SensorData::RawRow MeasurementHandle::TriggerDarkMeasurement() try {
    const auto restore = SetOnExit({{PropertyId::LampOff, Long(PropertyId::LampOff)},
                                    {PropertyId::ScanMode, Long(PropertyId::ScanMode)},
                                    {PropertyId::AllowLogDump, 1}});
    // Writing the log back now would delay the reading that this dark belongs to.
    Set({{PropertyId::LampOff, 1}, {PropertyId::ScanMode, 0}, {PropertyId::AllowLogDump, 0}});
    SensorData reading = TriggerPhysicalMeasurement();
    mCalculation.Dark(reading);
    return reading.LoadRawData().front();
}
OPERATION_BOUNDARY("MeasurementHandle")

void MeasurementHandle::Set(const Conditions& conditions) {
    for (const auto& [id, value] : conditions) {
        Set(id, value);
    }
}

SpectrumData MeasurementHandle::Calculate(SensorData reading, std::string_view mode) {
    SpectrumData spectrum;
    mCalculation.Sample(reading, spectrum, mode);
    return spectrum;
}

std::vector<SpectrumData> MeasurementHandle::Calculate(std::vector<SensorData> readings,
                                                       std::string_view mode) {
    std::vector<SpectrumData> spectra;
    spectra.reserve(readings.size());
    for (SensorData& reading : readings) {
        spectra.push_back(Calculate(std::move(reading), mode));
    }
    return spectra;
}

void MeasurementHandle::SpectrumCorrection(SpectrumData& spectrum) const {
    if (!mPhysicalConditions.Contains(PropertyId::CorrecturSpectrum) || !spectrum.DataIsValid()) {
        return;
    }
    const auto& factors = mPhysicalConditions.GetProperty(PropertyId::CorrecturSpectrum).AsFloatVector();
    std::vector<float>& values = spectrum.LoadData();
    if (factors.size() == values.size()) {
        std::transform(values.begin(), values.end(), factors.begin(), values.begin(), std::multiplies());
    }
}

void MeasurementHandle::SetMeasurementResult(SpectrumData spectrum) try {
    mMeasurementResult.clear();
    mMeasurementResult.push_back(std::move(spectrum));
}
OPERATION_BOUNDARY("MeasurementHandle")

}  // namespace Corvane::DeviceDriver::Generic::Measurement
