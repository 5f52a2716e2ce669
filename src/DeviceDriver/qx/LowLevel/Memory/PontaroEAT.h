#pragma once

#include <optional>

#include "DeviceDriver/Generic/Configuration/Properties.h"
#include "DeviceDriver/qx/LowLevel/Memory/EEPROMLayout.h"

namespace Corvane::DeviceDriver::qx::LowLevel {

class PontaroLog;

/// The EEPROM's allocation table. Its bytes are a 16-bit version, its 16-bit length, and for each item a
/// 16-bit id and a 32-bit address. An item reaches to the address of the next entry, so the order matters.
class PontaroEAT {
public:
    static constexpr std::uint16_t kHeaderSize = 4;

    /// Throws `DataException` for a bad header. The addresses are taken as they are.
    explicit PontaroEAT(EEPROMImage image);

    // These throw `ResourceException` for an id without an entry. The last entry has no size.
    std::int32_t AddressOf(std::uint16_t id) const;
    std::int32_t SizeOf(std::uint16_t id) const;

    /// Address and size, unless the id has no entry or the last one.
    std::optional<Extent> FindItem(std::uint16_t id) const;

    /// How much of the EEPROM, from address 0, holds the table and every item that lies inside it.
    std::int64_t GetUsedLength() const;

    /// Each entry's address, in the table's order.
    const Properties& GetDatastore() const { return mDatastore; }
    Properties& GetDatastore() { return mDatastore; }

    // The items of a fresh table's sections, in their order and with placeholder values.
    static Properties GetDefaultCalibrationData();
    static Properties GetDefaultLogData();

    /// Lays out the three sections afresh. Entries of other ids stay.
    void InitializeEmtpyEAT();

    /// Lays the items out back to back from `start`, under their ids plus the offset, and closes the section.
    void CreateSection(const Properties& items, std::uint32_t start, std::uint16_t endMarker,
                       std::uint32_t idOffset);

    /// Gives each item, and a log item's backup, the size of its value by moving the rest of its section.
    /// A failure leaves the table as it was.
    void EnsureConsistency(const Properties& values);
    void EnsureConsistency(const PontaroLog& log);

    /// Writes the table's bytes. Throws `ResourceException` when they do not fit, once the four header bytes
    /// have been written, if the target has room for those.
    void Dump(std::span<std::uint8_t> target) const;

    /// Whether so many bytes from the item's address end before the last byte of the two log areas.
    bool IsEntryInLogArea(std::uint16_t id, std::uint32_t byteCount) const;

private:
    void ParseBuffer(std::span<const std::uint8_t> buffer);
    void Resize(std::uint16_t id, std::uint32_t size);

    std::uint16_t mVersion = 0;
    std::uint16_t mSize = 0;
    Properties mDatastore;
};

}  // namespace Corvane::DeviceDriver::qx::LowLevel
