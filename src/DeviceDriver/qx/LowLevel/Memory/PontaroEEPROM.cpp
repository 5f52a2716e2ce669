/*
 * Holds the EEPROM's log, calibration items and allocation table in memory and writes the log
 * back. ReadContents reads the image once, and the table parsed from it locates the log and the
 * calibration items. Load and GetProperty answer from memory; Store and SetProperty change it.
 * DumpLog writes both log copies, on a trigger, as a write-back before a change or on destruction,
 * and refuses if mLogIsWritable, settled at construction, is false. Calibration changes go into
 * the image that Dump returns.
 */
#include "DeviceDriver/qx/LowLevel/Memory/PontaroEEPROM.h"

#include <algorithm>
#include <array>

#include "DeviceDriver/Generic/Configuration/PropertyValues.h"
#include "DeviceDriver/qx/LowLevel/Memory/EEPROMBufferParser.h"
#include "Utilities/Tools/LexicalCast.h"
#include "Utilities/Tools/ScopeExit.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

using Catalogue = ConfigurationDataConverter;

constexpr std::uint8_t kErased = 0xFF;

void ExpectDelivered(std::size_t delivered, std::int64_t needed) {
    if (std::cmp_less(delivered, needed)) {
        throw IOException(kDeviceReadFailed, Here("PontaroEEPROM", "PontaroEEPROM"));
    }
}

/// Whether the items, written back to back from `start`, are exactly what the table lists for that copy.
bool MatchesTable(const Properties& items, const PontaroEAT& table, std::int64_t start,
                  std::uint16_t idOffset) {
    // The log is written without gaps, so the table must list it that way: with items of 4 and 8
    // bytes from 0x0800, the second at 0x0804. An item that the log lacks counts as size 0 and
    // must have that size in the table too; its address does not matter then.
    std::int64_t address = start;
    for (const std::uint16_t id : table.GetDatastore().GetPropertyKeys()) {
        if (Catalogue::IsLogParameter(id)) {
            const Extent listed = table.FindItem(id + idOffset).value_or(Extent{});
            const std::int64_t size = items.Contains(id) ? items.GetProperty(id).SizeOf() : 0;
            if (listed.size != size || (size > 0 && listed.address != address)) {
                return false;
            }
            address += size;
        }
    }
    return true;
}

// The table's addresses are taken as they are, so a calibration item may lie in a log area, where
// writing the log would destroy it.
bool HoldsCalibration(const PontaroEAT& table, Extent bytes) {
    return std::ranges::any_of(table.GetDatastore().GetPropertyKeys(), [&](std::uint16_t id) {
        // An item whose size is unknown or absurd still begins at its address.
        const std::int64_t size = table.FindItem(id).value_or(Extent{}).size;
        return Catalogue::IsCalibrationParameter(id) &&
               bytes.Overlaps({table.AddressOf(id), std::max<std::int64_t>(size, 1)});
    });
}

/// A log without a checksum could never be read again, so it is not worth overwriting anything for.
bool IsWritable(const PontaroLog& log, const PontaroEAT& table) {
    const auto fits = [&](Extent area, std::uint16_t idOffset) {
        return log.SizeOf() <= area.size &&
               MatchesTable(log.GetStoredItems(), table, area.address, idOffset) &&
               !HoldsCalibration(table, {area.address, log.SizeOf()});
    };
    return log.GetStoredItems().Contains(PropertyId::LogChecksum) && fits(kLogArea, 0) &&
           fits(kLogBackupArea, kBackupIdOffset);
}

// Requires logSize to be at most the area's 2048 bytes, as first() demands. The constructor makes
// sure by testing mLogIsWritable before it calls this.
bool CopiesDiffer(EEPROMImage image, std::uint32_t logSize) {
    return !std::ranges::equal(kLogArea.In(image).first(logSize), kLogBackupArea.In(image).first(logSize));
}

Properties Select(const Properties& container, bool (*isWanted)(std::uint16_t)) {
    Properties selection;
    for (const auto& [id, value] : container.GetDatastore()) {
        if (isWanted(id)) {
            selection.SetProperty(id, value);
        }
    }
    return selection;
}

bool IsTriggered(const Properties& container, std::uint16_t trigger) {
    return container.Contains(trigger) && container.GetProperty(trigger).AsLong() == 1;
}

}  // namespace

// The last two are triggers for Store and not stored items.
bool IsEEPROMParameter(std::uint16_t id) {
    return Catalogue::IsLogParameter(id) || Catalogue::IsCalibrationParameter(id) ||
           id == PropertyId::EEPROMWriteThrough || id == PropertyId::LogDump;
}

// Image and table together, so that the public constructor can read once and hand both to the
// private one.
struct PontaroEEPROM::Contents {
    std::array<std::uint8_t, kEEPROMSize> image;
    PontaroEAT table;
};

PontaroEEPROM::Contents PontaroEEPROM::ReadContents(PontaroFunctionality& functionality) {
    std::array<std::uint8_t, kEEPROMSize> image{};
    // What the read does not deliver stays 0xFF.
    image.fill(kErased);
    const std::size_t delivered = functionality.ReadEEPROM(0, image);

    // A header that did not arrive is a failed read, which is worth a retry, and not a corrupt table.
    ExpectDelivered(delivered, kTableArea.address + PontaroEAT::kHeaderSize);
    PontaroEAT table(image);
    // Now the table tells how much is needed, so a short read will do if it covers the table and
    // the items. 4100 bytes pass the first check, but a table of 300 bytes needs at least 4400
    // here.
    ExpectDelivered(delivered, table.GetUsedLength());
    return {image, std::move(table)};
}

PontaroEEPROM::PontaroEEPROM(const SmartPointer<PontaroFunctionality>& functionality) try
    : PontaroEEPROM(functionality, ReadContents(*functionality)) {}
OPERATION_BOUNDARY("PontaroEEPROM")

PontaroEEPROM::PontaroEEPROM(const SmartPointer<PontaroFunctionality>& functionality,
                             const Contents& contents)
    : mFunctionality(functionality),
      mTable(contents.table),
      mLog(mTable, contents.image),
      mLogIsWritable(IsWritable(mLog, mTable)),
      mBackupIsBehind(mLogIsWritable && !mLog.WasRestored() && CopiesDiffer(contents.image, mLog.SizeOf())) {
    SetupCalibrationData(contents.image);
}

PontaroEEPROM::~PontaroEEPROM() {
    // DumpLog throws when a write fails and also when the log is not writable, and an exception
    // that leaves a destructor ends the program.
    try {
        DumpLog();
    } catch (...) {
        // The instrument may be gone already, and there is nobody left to tell.
    }
}

void PontaroEEPROM::SetupCalibrationData(EEPROMImage image) try {
    mCalibrationData = MakeParser(mTable, Catalogue::IsCalibrationParameter).Parse(image);
    // Parse does not set this name, and Load hands the container, name included, to callers who
    // ask for it by name.
    mCalibrationData.SetName(kCalibrationData);
}
OPERATION_BOUNDARY("PontaroEEPROM")

PontaroLog& PontaroEEPROM::GetLog(bool allowWriteBack) try {
    // The write-back comes before the caller's changes, so it stores the log as it was until then.
    if (allowWriteBack && mLogIsWritable && mLog.IsDumpRecommended()) {
        DumpLog();
    }
    return mLog;
}
OPERATION_BOUNDARY("PontaroEEPROM")

void PontaroEEPROM::DumpLog() try {
    if (!mLogIsWritable) {
        throw DataException("log data does not match the EAT", Here("PontaroEEPROM"));
    }
    std::vector<std::uint8_t> bytes(mLog.SizeOf());
    mLog.Dump(bytes);

    const auto writeFirstCopy = [&] { mFunctionality->WriteEEPROM(kLogArea.address, bytes); };
    const auto writeBackup = [&] {
        // Set before the write and cleared after it. If the write fails, the flag stays set and
        // the next DumpLog begins with the backup, while the first copy is left alone.
        mBackupIsBehind = true;
        mFunctionality->WriteEEPROM(kLogBackupArea.address, bytes);
        mBackupIsBehind = false;
    };
    // A copy is only ever overwritten while the other one is at least as good.
    if (mBackupIsBehind) {
        writeBackup();
        writeFirstCopy();
    } else {
        // If this fails the flag is still false, so the next attempt starts here again and the
        // backup remains whole.
        writeFirstCopy();
        writeBackup();
    }
}
OPERATION_BOUNDARY("PontaroEEPROM")

const Property& PontaroEEPROM::GetProperty(std::uint16_t id) const try {
    if (Catalogue::IsLogParameter(id)) {
        return mLog.GetItem(id);
    }
    if (Catalogue::IsCalibrationParameter(id)) {
        return mCalibrationData.GetProperty(id);
    }
    throw ResourceException("unknown property id = " + lexical_cast<std::string>(id), Here("PontaroEEPROM"));
}
OPERATION_BOUNDARY("PontaroEEPROM")

const Property& PontaroEEPROM::Load(std::uint16_t id) const try { return GetProperty(id); }
OPERATION_BOUNDARY("PontaroEEPROM", "Load(Single)")

Properties& PontaroEEPROM::Load(Properties& container) const try {
    // A container with ids gets their values, and ids foreign to the EEPROM keep theirs. An empty
    // one is replaced as a whole according to its name, or left alone if the name is none of the
    // three.
    if (container.GetItemCount() > 0) {
        for (const std::uint16_t id : container.GetPropertyKeys()) {
            if (IsEEPROMParameter(id)) {
                container.SetProperty(id, GetProperty(id));
            }
        }
    } else if (container.GetName() == kCalibrationData) {
        container = mCalibrationData;
    } else if (container.GetName() == kLogData) {
        container = mLog.GetItems();
    } else if (container.GetName() == kEATData) {
        container = mTable.GetDatastore();
    }
    return container;
}
OPERATION_BOUNDARY("PontaroEEPROM")

void PontaroEEPROM::SetProperty(std::uint16_t id, const Property& value) try {
    // A single log item takes the same checked path as a group. Ids that are neither log nor
    // calibration are ignored.
    if (Catalogue::IsLogParameter(id)) {
        Properties item;
        item.SetProperty(id, value);
        SetLogItems(item);
    } else if (Catalogue::IsCalibrationParameter(id)) {
        mCalibrationData.SetProperty(id, value);
    }
}
OPERATION_BOUNDARY("PontaroEEPROM")

/// A refused item must not even cause a write-back, and none may fall between items that belong together.
void PontaroEEPROM::SetLogItems(const Properties& items) {
    mLog.CheckItems(items);
    GetLog(items.GetItemCount() > 0).SetItems(items);
}

void PontaroEEPROM::Store(Properties& container) try {
    SetLogItems(Select(container, Catalogue::IsLogParameter));
    const Properties calibration = Select(container, Catalogue::IsCalibrationParameter);
    for (const auto& [id, value] : calibration.GetDatastore()) {
        SetProperty(id, value);
    }

    // LogDump wins when both triggers are 1, and the write-through then does not run.
    if (IsTriggered(container, PropertyId::LogDump)) {
        DumpLog();
    } else if (IsTriggered(container, PropertyId::EEPROMWriteThrough)) {
        // Cleared before the write, so the caller's container does not keep the trigger even if
        // the write fails.
        container.SetProperty(PropertyId::EEPROMWriteThrough, 0);
        Unlock();
        // Created after Unlock, which throws if the EEPROM was unlocked already; that state is
        // then left as it was.
        const ScopeExit lockAgain([this] { Lock(); });
        WriteThrough();
    }
}
OPERATION_BOUNDARY("PontaroEEPROM")

void PontaroEEPROM::Unlock() try {
    if (!std::exchange(mLocked, false)) {
        throw ResourceException("EEPROM already unlocked", Here("PontaroEEPROM"));
    }
}
OPERATION_BOUNDARY("PontaroEEPROM")

void PontaroEEPROM::Lock() try {
    if (std::exchange(mLocked, true)) {
        throw ResourceException("EEPROM already locked", Here("PontaroEEPROM"));
    }
}
OPERATION_BOUNDARY("PontaroEEPROM")

void PontaroEEPROM::ThrowIfLocked() const try {
    if (mLocked) {
        throw ResourceException("EEPROM access denied", Here("PontaroEEPROM"));
    }
}
OPERATION_BOUNDARY("PontaroEEPROM")

void PontaroEEPROM::WriteThrough() try {
    // DumpLog does not look at the lock, so write-backs and the destructor work while it is
    // locked.
    ThrowIfLocked();
    DumpLog();
}
OPERATION_BOUNDARY("PontaroEEPROM")

std::vector<std::uint8_t> PontaroEEPROM::Dump() {
    // Values may have changed size, so the table is adapted before it is written. GetLog(true) may
    // also write the log to the instrument.
    mTable.EnsureConsistency(mCalibrationData);
    mTable.EnsureConsistency(GetLog(true));

    std::vector<std::uint8_t> image(kEEPROMSize, kErased);
    mLog.Dump(kLogArea.In(image));
    mLog.Dump(kLogBackupArea.In(image));
    mTable.Dump(kTableArea.In(image));
    // Written without ids, since the table locates the items by address.
    mCalibrationData.Dump(kCalibrationArea.In(image), Properties::DumpStyleType::WithoutId);
    return image;
}

}  // namespace Corvane::DeviceDriver::qx::LowLevel
