/*
 * Reads, builds, adjusts and writes the table of where EEPROM items begin. mDatastore maps ids to
 * addresses in table order, and FindItem takes an item's size from the entry that follows, so
 * SizeOf, GetUsedLength and Resize depend on that order. Entries come from an image through
 * ParseBuffer or from default items through InitializeEmtpyEAT. When values change size,
 * EnsureConsistency has to move the addresses before Dump writes them.
 */
#include "DeviceDriver/qx/LowLevel/Memory/PontaroEAT.h"

#include <algorithm>
#include <array>

#include "DeviceDriver/Generic/Configuration/ConfigurationDataConverter.h"
#include "DeviceDriver/Generic/Configuration/EndianConversion.h"
#include "DeviceDriver/Generic/Configuration/PropertyValues.h"
#include "DeviceDriver/qx/LowLevel/Memory/PontaroLog.h"
#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Tools/LexicalCast.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

using enum PropertyIds::PropertyId;

constexpr std::uint16_t kVersion = 1;
constexpr std::uint16_t kMinSize = 300;
constexpr std::size_t kSizeFieldOffset = 2;
constexpr std::size_t kIdSize = 2;
constexpr std::size_t kEntrySize = 6;

// The order is the layout: CreateSection gives out addresses in it, so moving an id here moves
// items in a fresh table.
constexpr std::array kCalibrationOrder{
    LinearizationLowGain, LinearizationHighGain,  MatrixStartPixels,      MatrixPixelCounts,
    MatrixCoefficients,   CalibrationItem3001,    ReferenceWhite,         EmissionCalibration,
    CalibrationItem3002,  AmbientLightCorrection, SaveIntegrationTime,    MaxIntegrationTime,
    TargetRawLevel,       DarkLimitOffset,        SaturationLevelLowGain, SaturationLevelHighGain,
    HighGainFactor,       SerialNumber,           CalibrationItem4000,    CalibrationItem1212,
    CalibrationItem3007,  CalibrationItem3014,    CalibrationItem3008,    CalibrationItem3009,
    FeatureFlags,         CalibrationItem3011,    PhysicalFilter,         CalibrationItem3013};

constexpr std::array kLogOrder{LogChecksum,
                               LastIntegrationTime,
                               LampOnMeasurementCount,
                               LogItem10003,
                               LampOnTime,
                               LampOffMeasurementCount,
                               LastCalibrationDarkRaw,
                               LastCalibrationWhiteRaw,
                               LastCalibrationGain,
                               LastCalibrationIntegrationTime,
                               LastCalibrationTime,
                               LastCalibrationCounter};

// The value's size decides how much room CreateSection leaves for the item, until
// EnsureConsistency fits it to a real value. Vectors get two elements, and types without a case
// get the integer -1.
Property CalibrationPlaceholder(std::uint16_t id) {
    switch (ConfigurationDataConverter::GetDefaultProperty(id).GetType()) {
    case ConfigData_Type::LongVector:
        return std::vector<std::int32_t>{-1, -1};
    case ConfigData_Type::FloatVector:
        return std::vector{-1.0f, -1.0f};
    case ConfigData_Type::Float:
        return -1.0f;
    default:
        return -1;
    }
}

/// Addresses are whatever the EEPROM holds, so their arithmetic wraps instead of overflowing.
constexpr std::int32_t Wrap(std::int64_t value) {
    return static_cast<std::int32_t>(value);
}

auto FindEntry(const Properties::Datastore& entries, std::uint16_t id) {
    return std::find_if(entries.begin(), entries.end(),
                        [id](const auto& entry) { return entry.first == id; });
}

}  // namespace

PontaroEAT::PontaroEAT(EEPROMImage image) try {
    // The last entry of a table whose length is odd may end two bytes past the table's area.
    ParseBuffer(image.subspan(kTableArea.address));
}
OPERATION_BOUNDARY("PontaroEAT")

void PontaroEAT::ParseBuffer(std::span<const std::uint8_t> buffer) try {
    mVersion = EndianConversion::ByteArrayToShort(buffer);
    mSize = EndianConversion::ByteArrayToShort(buffer.subspan(kSizeFieldOffset));
    // The loop below relies on mSize, so it is held to 300 to 512 bytes before an entry is read.
    if (mVersion != kVersion || mSize < kMinSize || mSize > kTableArea.size) {
        throw DataException("corrupt EAT detected!!", Here("PontaroEAT"));
    }
    // An entry that starts before mSize is read whole: with a size of 300 the 50th starts at 298
    // and ends at 304.
    for (std::size_t offset = kHeaderSize; offset < mSize; offset += kEntrySize) {
        mDatastore.SetProperty(EndianConversion::ByteArrayToShort(buffer.subspan(offset)),
                               EndianConversion::ByteArrayToLong(buffer.subspan(offset + kIdSize)));
    }
}
OPERATION_BOUNDARY("PontaroEAT")

std::int32_t PontaroEAT::AddressOf(std::uint16_t id) const try { return mDatastore.GetProperty(id).AsLong(); }
OPERATION_BOUNDARY("PontaroEAT")

std::int32_t PontaroEAT::SizeOf(std::uint16_t id) const try {
    if (const std::optional<Extent> item = FindItem(id)) {
        return Wrap(item->size);
    }
    // FindItem gives nothing in two cases, and an id that is there must be the last entry.
    const char* const reason = mDatastore.Contains(id) ? " has no size" : " doesn't exist";
    throw ResourceException("id " + lexical_cast<std::string>(id) + reason, Here("PontaroEAT"));
}
OPERATION_BOUNDARY("PontaroEAT")

std::optional<Extent> PontaroEAT::FindItem(std::uint16_t id) const {
    const Properties::Datastore& entries = mDatastore.GetDatastore();
    const auto entry = FindEntry(entries, id);
    if (entry == entries.end() || std::next(entry) == entries.end()) {
        return std::nullopt;
    }
    // In 64 bits, as two arbitrary 32-bit addresses can lie further apart than 32 bits hold.
    // Entries at 0x1200 and 0x1208 give a size of 8, and a lower next address gives a negative
    // one.
    const std::int64_t address = entry->second.AsLong();
    return Extent{address, std::next(entry)->second.AsLong() - address};
}

std::int64_t PontaroEAT::GetUsedLength() const {
    // Rounded up to agree with the loop in ParseBuffer: a size of 300 gives (296 + 5) / 6 = 50
    // entries, so the table ends at 4096 + 4 + 300 = 4400.
    const std::size_t entryCount = (mSize - kHeaderSize + kEntrySize - 1) / kEntrySize;
    std::int64_t length = kTableArea.address + kHeaderSize + std::int64_t(entryCount * kEntrySize);
    for (const auto& [id, address] : mDatastore.GetDatastore()) {
        const Extent item = FindItem(id).value_or(Extent{});
        // A marker's size is the gap up to the next section and not data. Sizes below 1 and items
        // that leave the EEPROM do not count either.
        if (!IsSectionEnd(id) && item.size > 0 && item.IsInsideEEPROM()) {
            length = std::max(length, item.End());
        }
    }
    return length;
}

Properties PontaroEAT::GetDefaultCalibrationData() try {
    Properties items(kCalibrationData);
    for (const std::uint16_t id : kCalibrationOrder) {
        items.SetProperty(id, CalibrationPlaceholder(id));
    }
    return items;
}
OPERATION_BOUNDARY("PontaroEAT")

Properties PontaroEAT::GetDefaultLogData() try {
    Properties items(kLogData);
    for (const std::uint16_t id : kLogOrder) {
        items.SetProperty(id, ConfigurationDataConverter::GetDefaultProperty(id));
    }
    return items;
}
OPERATION_BOUNDARY("PontaroEAT")

void PontaroEAT::InitializeEmtpyEAT() try {
    const Properties log = GetDefaultLogData();
    CreateSection(log, kLogArea.address, EAT_LOG_END, 0);
    CreateSection(log, kLogBackupArea.address, EAT_LOG_COPY_END, kBackupIdOffset);
    CreateSection(GetDefaultCalibrationData(), kCalibrationArea.address, EAT_CALIBRATION_END, 0);
    mVersion = kVersion;
    // Comes last because it measures the finished entries. 12 log items, 12 backups, 28
    // calibration items and 3 markers make 55 entries, so 4 + 55 * 6 = 334 if there are no others.
    mSize = static_cast<std::uint16_t>(kHeaderSize + mDatastore.SizeOf(Properties::DumpStyleType::WithId));
}
OPERATION_BOUNDARY("PontaroEAT")

void PontaroEAT::CreateSection(const Properties& items, std::uint32_t start, std::uint16_t endMarker,
                               std::uint32_t idOffset) try {
    // Items of 4 and 8 bytes from 0x1200 get 0x1200 and 0x1204, and the marker gets 0x120C, which
    // gives the last item its size.
    std::int64_t address = start;
    for (const auto& [id, value] : items.GetDatastore()) {
        mDatastore.SetProperty(static_cast<std::uint16_t>(id + idOffset), Wrap(address));
        address += value.SizeOf();
    }
    mDatastore.SetProperty(endMarker, Wrap(address));
}
OPERATION_BOUNDARY("PontaroEAT")

void PontaroEAT::EnsureConsistency(const Properties& values) try {
    // Resize throws for an id without a size, perhaps after others have moved, so a copy takes the
    // changes until the loop is through.
    PontaroEAT adapted = *this;
    for (const auto& [id, value] : values.GetDatastore()) {
        adapted.Resize(id, value.SizeOf());
        // The table need not list a backup for a log item; without this test Resize would throw
        // for it.
        if (ConfigurationDataConverter::IsLogParameter(id) && mDatastore.Contains(id + kBackupIdOffset)) {
            adapted.Resize(id + kBackupIdOffset, value.SizeOf());
        }
    }
    *this = std::move(adapted);
}
OPERATION_BOUNDARY("PontaroEAT")

void PontaroEAT::EnsureConsistency(const PontaroLog& log) try { EnsureConsistency(log.GetStoredItems()); }
OPERATION_BOUNDARY("PontaroEAT", "EnsureConsistency(Log)")

void PontaroEAT::Resize(std::uint16_t id, std::uint32_t size) {
    // SizeOf throws for a missing id and for the last entry, so the search below finds the id and
    // has an entry after it.
    const std::int64_t growth = std::int64_t{size} - SizeOf(id);
    const Properties::Datastore& entries = mDatastore.GetDatastore();
    for (auto entry = std::next(FindEntry(entries, id)); entry != entries.end(); ++entry) {
        // Growing from 4 to 8 bytes moves the later entries by 4, up to and including the marker,
        // so the next section keeps its place. The ids exist already, so the loop adds no entry to
        // what it walks through.
        mDatastore.SetProperty(entry->first, Wrap(entry->second.AsLong() + growth));
        if (IsSectionEnd(entry->first)) {
            break;
        }
    }
}

void PontaroEAT::Dump(std::span<std::uint8_t> target) const try {
    if (target.size() < kHeaderSize) {
        throw ResourceException("Configuration data dump target too small", Here("PontaroEAT"));
    }
    EndianConversion::ShortToByteArray(mVersion, target);
    EndianConversion::ShortToByteArray(mSize, target.subspan(kSizeFieldOffset));
    mDatastore.Dump(target.subspan(kHeaderSize), Properties::DumpStyleType::WithId);
}
OPERATION_BOUNDARY("PontaroEAT")

bool PontaroEAT::IsEntryInLogArea(std::uint16_t id, std::uint32_t byteCount) const try {
    // A negative address is read as a large one, -1 as 4294967295, and so lies outside. The 64-bit
    // sum cannot wrap back into the range.
    return std::int64_t{static_cast<std::uint32_t>(AddressOf(id))} + byteCount < kLogBackupArea.End();
}
OPERATION_BOUNDARY("PontaroEAT", "IsLogEntry")

}  // namespace Corvane::DeviceDriver::qx::LowLevel
