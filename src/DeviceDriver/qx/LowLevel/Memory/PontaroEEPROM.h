#pragma once

#include "DeviceDriver/qx/LowLevel/Memory/PontaroLog.h"
#include "DeviceDriver/qx/LowLevel/Protocol/PontaroFunctionality.h"

namespace Corvane::DeviceDriver::qx::LowLevel {

/// A log item, a calibration item, or one of the two triggers that write the log.
bool IsEEPROMParameter(std::uint16_t id);

/// The instrument's EEPROM, read once and then served from memory. Only the usage log is ever written back,
/// and `DumpLog` is the library's only way to write at all: the factory calibration cannot be replaced.
class PontaroEEPROM {
public:
    /// Throws `IOException` when the table or an item does not arrive whole, and `DataException` for a
    /// corrupt table.
    explicit PontaroEEPROM(const SmartPointer<PontaroFunctionality>& functionality);

    /// Writes the log back, changed or not, and drops any failure.
    ~PontaroEEPROM();

    PontaroEEPROM(const PontaroEEPROM&) = delete;
    PontaroEEPROM& operator=(const PontaroEEPROM&) = delete;

    /// If allowed, first writes back a log that is due and can be written.
    PontaroLog& GetLog(bool allowWriteBack);
    const PontaroLog& GetLog() const { return mLog; }

    /// Throws `ResourceException` for a trigger, a foreign id, and a calibration item that the EEPROM lacks.
    const Property& GetProperty(std::uint16_t id) const;
    const Property& Load(std::uint16_t id) const;

    /// Replaces the values of the EEPROM's ids. An empty container named "CalibrationData", "LogData" or
    /// "EATData" receives that whole set.
    Properties& Load(Properties& container) const;

    /// A calibration item changes in memory only. An id that is neither that nor a log item is ignored.
    void SetProperty(std::uint16_t id, const Property& value);

    /// Sets the items, the log's all at once, then acts on `LogDump` or else on `EEPROMWriteThrough`, which
    /// it sets to 0 in the container.
    void Store(Properties& container);

    /// Writes both copies of the log, in an order that leaves a good one whenever the power fails. Throws
    /// `DataException`, with nothing sent, unless the allocation table puts the log just where it would land.
    void DumpLog();
    /// Whether `DumpLog` can write at all, which the table settles for as long as this lives.
    bool IsLogWritable() const { return mLogIsWritable; }

    // The lock guards `WriteThrough` alone. Each throws `ResourceException` in the wrong state.
    void Unlock();
    void Lock();
    void ThrowIfLocked() const;
    void WriteThrough();

    /// Composes a whole image from memory, after adapting the table to the items. The image is not sent.
    std::vector<std::uint8_t> Dump();

private:
    struct Contents;

    PontaroEEPROM(const SmartPointer<PontaroFunctionality>& functionality, const Contents& contents);

    static Contents ReadContents(PontaroFunctionality& functionality);
    void SetupCalibrationData(EEPROMImage image);
    void SetLogItems(const Properties& items);

    SmartPointer<PontaroFunctionality> mFunctionality;
    PontaroEAT mTable;
    PontaroLog mLog;
    Properties mCalibrationData;

    /// Settled by the table that the instrument holds, which `Dump` does not change.
    const bool mLogIsWritable;
    /// The first copy is good, and the backup is bad, different or unfinished.
    bool mBackupIsBehind;
    bool mLocked = true;
};

}  // namespace Corvane::DeviceDriver::qx::LowLevel
