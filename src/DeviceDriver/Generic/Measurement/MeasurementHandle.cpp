/*
 * Keeps the conditions, the calculation and the last result that each measurement mode builds on.
 * Data flows in one direction: conditions go to the low-level driver together with a measurement,
 * its readings go through the calculation, and the spectra are stored as the result. Measuring,
 * calculating and storing are separate calls, so that a mode can put its own steps between them.
 * The lock is one for the whole process, and the measuring methods do not take it themselves.
 */
#include "DeviceDriver/Generic/Measurement/MeasurementHandle.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "DeviceDriver/Generic/Configuration/PropertyValues.h"
#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Tools/NeverDestroyed.h"

namespace Corvane::DeviceDriver::Generic::Measurement {
namespace {

// This is a wait for another thread, not for an instrument, so it runs on real time.
constexpr std::chrono::seconds kLockTimeout{10};

/// Not a `Mutex`, whose memory an unloaded library would leak, nor a `std::timed_mutex`, whose timed lock
/// ThreadSanitizer does not see.
class HandleLock {
public:
    // An empty `mHolder` means free. The wait gives up `mMutex`, so that the holder can get into
    // `Unlock`. A caller that is already the holder fails at once, since it would otherwise wait
    // the full timeout for itself.
    bool TryLock() {
        std::unique_lock lock(mMutex);
        const std::thread::id caller = std::this_thread::get_id();
        if (mHolder == caller || !mReleased.wait_for(lock, kLockTimeout, [this] { return !mHolder; })) {
            return false;
        }
        // `wait_for` has taken `mMutex` again before it returns, so no second waiter can see the
        // lock as free between the check and this line.
        mHolder = caller;
        return true;
    }

    void Unlock() {
        const std::scoped_lock lock(mMutex);
        // A thread whose `TryLock` failed may still come here; without this test it would free a
        // lock that another thread holds. An empty `mHolder` equals no thread id.
        if (mHolder == std::this_thread::get_id()) {
            mHolder.reset();
            // Waking one waiter is enough, since only one can take the lock.
            mReleased.notify_one();
        }
    }

private:
    std::mutex mMutex;
    std::condition_variable mReleased;
    std::optional<std::thread::id> mHolder;  // guarded by mMutex
};

// The object is built in the first call, and the language makes sure that this happens once even
// when threads race for it.
HandleLock& TheHandleLock() {
    static NeverDestroyed<HandleLock> lock;
    return *lock;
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
      mCalculation(Load(*driver, kCalibrationData)),
      mPhysicalConditions(Load(*driver, kPhysicalConditions)) {
    // These go over whatever the driver has just loaded; loaded conditions with other ids stay.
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
    // Must come last, so that a mode's own value wins: a `ReadingCount` of 1 given here replaces
    // the 2 above.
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
    return TheHandleLock().TryLock();
}

void MeasurementHandle::UnlockHandle() {
    TheHandleLock().Unlock();
}

SensorData MeasurementHandle::TriggerPhysicalMeasurement() try {
    std::vector<SensorData> readings = mLowLevelDriver->ExecuteMeasurement(mPhysicalConditions);
    // The empty check has to come first, because `front` on an empty vector is undefined. Only the
    // first reading is judged and returned.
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
    // The old lamp and scan settings are read here, before the next `Set` overwrites them, and
    // come back even when the measurement throws. `AllowLogDump` ends at 1 whatever it was before.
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
    // Applied in list order, so the last entry for an id wins.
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
    // Band by band, so 0.5 with a factor of 1.2 becomes 0.6. A list of another length leaves the
    // spectrum as it is, without an error.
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
