#pragma once

#include "DeviceDriver/Generic/Configuration/ConfigurationDataConverter.h"
#include "DeviceDriver/qx/LowLevel/Memory/PontaroEAT.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::qx::LowLevel {

/// Reads one class of items out of an EEPROM image. It must not outlive the table.
template <typename Predicate>
class EEPROMBufferParser {
public:
    EEPROMBufferParser(const PontaroEAT& table, Predicate predicate) : mTable(table), mPredicate(predicate) {}

    /// The items whose ids the predicate accepts, in the table's order, each read from the entry of its id
    /// plus the offset. One without such an entry, without a type or not wholly in the image is left out.
    Properties Parse(EEPROMImage image, std::uint16_t idOffset = 0) const {
        Properties items;
        for (const std::uint16_t id : mTable.GetDatastore().GetPropertyKeys()) {
            const std::optional<Extent> item = mTable.FindItem(static_cast<std::uint16_t>(id + idOffset));
            if (mPredicate(id) && item && item->IsInsideEEPROM()) {
                AddItem(items, id, item->In(image));
            }
        }
        return items;
    }

private:
    static void AddItem(Properties& items, std::uint16_t id, std::span<const std::uint8_t> bytes) {
        try {
            items.SetProperty(id, ConfigurationDataConverter::GetDefaultProperty(id).Assign(bytes));
        } catch (const DataException&) {
            // The catalogue has no type for this id.
        }
    }

    const PontaroEAT& mTable;
    Predicate mPredicate;
};

template <typename Predicate>
EEPROMBufferParser<Predicate> MakeParser(const PontaroEAT& table, Predicate predicate) {
    return {table, predicate};
}

}  // namespace Corvane::DeviceDriver::qx::LowLevel
