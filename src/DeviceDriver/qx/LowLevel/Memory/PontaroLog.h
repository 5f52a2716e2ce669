#pragma once

#include "DeviceDriver/Generic/Configuration/Properties.h"
#include "DeviceDriver/qx/LowLevel/Memory/PontaroEAT.h"

namespace Corvane::DeviceDriver::qx::LowLevel {

/// The instrument's usage counters and its last reflectance calibration, which the EEPROM keeps twice, each
/// copy under a checksum. The log itself lives in memory and never touches the instrument.
///
/// It always holds every log id, and no item ever changes its size. An item for which the allocation table
/// has no room starts at zero, and is neither summed nor dumped.
class PontaroLog {
public:
    /// Takes the first copy if its checksum holds, else the backup if its does, else zeros.
    PontaroLog(const PontaroEAT& table, EEPROMImage image);

    /// Throws `ResourceException` for an id that is no log id.
    const Property& GetItem(std::uint16_t id) const;

    /// Throws `DataException`, changing nothing, unless the id is a log id and the value has as many elements
    /// as that item, and of its kind.
    void SetItem(std::uint16_t id, const Property& value);

    /// Sets all of the items, in their order, or none.
    void SetItems(const Properties& items);

    /// The value in the first elements of the item, and the item's own in the rest, since the table may give
    /// an item more room than its value needs. Throws `DataException` where the value does not fit.
    Property Fit(std::uint16_t id, const Property& value) const;
    /// Sets what `Fit` gives.
    void SetFitted(std::uint16_t id, const Property& value);

    /// Throws what `SetItems` would.
    void CheckItems(const Properties& items) const;

    // They count in the first element of the item.
    void Increment(std::uint16_t id, std::int32_t delta);
    void Increment(std::uint16_t id, float delta);

    /// True from the 20th update after the last dump, and once each item of a calibration has been set.
    bool IsDumpRecommended() const;

    /// The length of the dump.
    std::uint32_t SizeOf() const;

    /// Writes the bytes of one copy, with a fresh checksum, and starts counting updates anew.
    void Dump(std::span<std::uint8_t> target);

    /// Every item, also those that live in memory only.
    Properties GetItems() const;

    /// The items that a dump holds, in its order.
    const Properties& GetStoredItems() const { return mStoredItems; }

    /// Whether the first copy was bad, so that the items came from the backup or are zeros.
    bool WasRestored() const { return mWasRestored; }

private:
    void ParseBuffer(const PontaroEAT& table, EEPROMImage image, std::uint16_t idOffset);
    void RestoreLogData(const PontaroEAT& table, EEPROMImage image);
    void AddUnstoredItems();
    void CheckItem(std::uint16_t id, const Property& value) const;
    [[noreturn]] static void ThrowMisfit(std::uint16_t id);
    bool HasValidChecksum() const;
    std::uint32_t CalculateChecksum() const;
    void UpdateChecksum();
    void CountUpdate(std::uint16_t id);
    void InitializeRemainingItems();
    std::vector<std::uint16_t>& GetRemainingItems() { return mRemainingItems; }

    Properties mStoredItems;
    Properties mUnstoredItems;
    std::int32_t mUpdateCount = 0;
    std::vector<std::uint16_t> mRemainingItems;  // of a calibration, not yet set
    bool mWasRestored = false;
};

}  // namespace Corvane::DeviceDriver::qx::LowLevel
