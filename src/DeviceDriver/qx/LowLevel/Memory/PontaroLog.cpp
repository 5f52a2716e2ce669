#include "DeviceDriver/qx/LowLevel/Memory/PontaroLog.h"

#include <algorithm>
#include <bit>

#include "DeviceDriver/qx/LowLevel/Memory/EEPROMBufferParser.h"
#include "Utilities/Tools/LexicalCast.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

/// Every write-back wears the EEPROM, so updates are gathered.
constexpr std::int32_t kUpdatesPerDump = 20;

template <typename Element>
std::uint32_t SumOfWords(const std::vector<Element>& elements) {
    std::uint32_t sum = 0;
    for (const Element element : elements) {
        sum += std::bit_cast<std::uint32_t>(element);
    }
    return sum;
}

bool HaveSameShape(const Property& one, const Property& other) {
    return one.AsLongVector().size() == other.AsLongVector().size() &&
           one.AsFloatVector().size() == other.AsFloatVector().size();
}

/// The same type and number of elements, each of them zero.
Property ZeroLike(const Property& value) {
    Property zero = value;
    return zero.Assign(std::vector<std::uint8_t>(value.SizeOf(), 0));
}

}  // namespace

PontaroLog::PontaroLog(const PontaroEAT& table, EEPROMImage image) try {
    ParseBuffer(table, image, 0);
    if (!HasValidChecksum()) {
        RestoreLogData(table, image);
    }
    AddUnstoredItems();
    InitializeRemainingItems();
}
OPERATION_BOUNDARY("PontaroLog")

void PontaroLog::ParseBuffer(const PontaroEAT& table, EEPROMImage image, std::uint16_t idOffset) try {
    const Properties copy =
        MakeParser(table, ConfigurationDataConverter::IsLogParameter).Parse(image, idOffset);
    mStoredItems = Properties("MainLogData");
    for (const auto& [id, value] : copy.GetDatastore()) {
        if (value.SizeOf() > 0) {
            mStoredItems.SetProperty(id, value);
        }
    }
}
OPERATION_BOUNDARY("PontaroLog")

void PontaroLog::RestoreLogData(const PontaroEAT& table, EEPROMImage image) try {
    mWasRestored = true;
    ParseBuffer(table, image, kBackupIdOffset);
    if (!HasValidChecksum()) {
        // At the sizes that the table gives, so that the next write-back repairs both copies.
        for (const std::uint16_t id : mStoredItems.GetPropertyKeys()) {
            mStoredItems.SetProperty(id, ZeroLike(mStoredItems.GetProperty(id)));
        }
    }
}
OPERATION_BOUNDARY("PontaroLog")

void PontaroLog::AddUnstoredItems() {
    const Properties defaults = PontaroEAT::GetDefaultLogData();
    for (const auto& [id, value] : defaults.GetDatastore()) {
        if (!mStoredItems.Contains(id)) {
            mUnstoredItems.SetProperty(id, value);
        }
    }
}

const Property& PontaroLog::GetItem(std::uint16_t id) const try {
    return (mStoredItems.Contains(id) ? mStoredItems : mUnstoredItems).GetProperty(id);
}
OPERATION_BOUNDARY("PontaroLog")

Properties PontaroLog::GetItems() const try {
    Properties items = mStoredItems;
    for (const auto& [id, value] : mUnstoredItems.GetDatastore()) {
        items.SetProperty(id, value);
    }
    return items;
}
OPERATION_BOUNDARY("PontaroLog")

void PontaroLog::CheckItem(std::uint16_t id, const Property& value) const try {
    if (!ConfigurationDataConverter::IsLogParameter(id)) {
        throw DataException("id " + lexical_cast<std::string>(id) + " is not a log item", Here("PontaroLog"));
    }
    if (!HaveSameShape(value, GetItem(id))) {
        ThrowMisfit(id);
    }
}
OPERATION_BOUNDARY("PontaroLog")

void PontaroLog::ThrowMisfit(std::uint16_t id) {
    throw DataException("wrong type or length for log item " + lexical_cast<std::string>(id),
                        Here("PontaroLog"));
}

Property PontaroLog::Fit(std::uint16_t id, const Property& value) const try {
    const Property& item = GetItem(id);
    if (value.HoldsLongs() != item.HoldsLongs() || value.HoldsFloats() != item.HoldsFloats() ||
        value.SizeOf() > item.SizeOf()) {
        ThrowMisfit(id);
    }
    std::vector<std::uint8_t> bytes = item.AsByteVector();
    std::ranges::copy(value.AsByteVector(), bytes.begin());
    Property fitted = item;
    return fitted.Assign(bytes);
}
OPERATION_BOUNDARY("PontaroLog")

void PontaroLog::SetFitted(std::uint16_t id, const Property& value) try { SetItem(id, Fit(id, value)); }
OPERATION_BOUNDARY("PontaroLog")

void PontaroLog::SetItem(std::uint16_t id, const Property& value) try {
    CheckItem(id, value);
    (mStoredItems.Contains(id) ? mStoredItems : mUnstoredItems).SetProperty(id, value);
    CountUpdate(id);
}
OPERATION_BOUNDARY("PontaroLog")

void PontaroLog::CheckItems(const Properties& items) const try {
    for (const auto& [id, value] : items.GetDatastore()) {
        CheckItem(id, value);
    }
}
OPERATION_BOUNDARY("PontaroLog")

void PontaroLog::SetItems(const Properties& items) try {
    CheckItems(items);
    for (const auto& [id, value] : items.GetDatastore()) {
        SetItem(id, value);
    }
}
OPERATION_BOUNDARY("PontaroLog")

void PontaroLog::Increment(std::uint16_t id, std::int32_t delta) try {
    SetFitted(id, static_cast<std::int32_t>(std::int64_t{GetItem(id).AsLong()} + delta));
}
OPERATION_BOUNDARY("PontaroLog")

void PontaroLog::Increment(std::uint16_t id, float delta) try {
    SetFitted(id, GetItem(id).AsFloat() + delta);
}
OPERATION_BOUNDARY("PontaroLog")

void PontaroLog::CountUpdate(std::uint16_t id) {
    mUpdateCount = std::min(mUpdateCount + 1, kUpdatesPerDump);
    std::erase(GetRemainingItems(), id);
    if (GetRemainingItems().empty()) {
        mUpdateCount = kUpdatesPerDump;
        InitializeRemainingItems();
    }
}

void PontaroLog::InitializeRemainingItems() {
    mRemainingItems = {PropertyId::LastCalibrationDarkRaw, PropertyId::LastCalibrationWhiteRaw,
                       PropertyId::LastCalibrationGain,    PropertyId::LastCalibrationIntegrationTime,
                       PropertyId::LastCalibrationTime,    PropertyId::LastCalibrationCounter};
}

bool PontaroLog::IsDumpRecommended() const {
    return mUpdateCount >= kUpdatesPerDump;
}

std::uint32_t PontaroLog::SizeOf() const {
    return mStoredItems.SizeOf(Properties::DumpStyleType::WithoutId);
}

void PontaroLog::Dump(std::span<std::uint8_t> target) try {
    mUpdateCount = 0;
    UpdateChecksum();
    mStoredItems.Dump(target, Properties::DumpStyleType::WithoutId);
}
OPERATION_BOUNDARY("PontaroLog", "Store")

std::uint32_t PontaroLog::CalculateChecksum() const {
    std::uint32_t sum = 0;
    for (const auto& [id, value] : mStoredItems.GetDatastore()) {
        if (id != PropertyId::LogChecksum) {
            sum += SumOfWords(value.AsLongVector()) + SumOfWords(value.AsFloatVector());
        }
    }
    return sum;
}

bool PontaroLog::HasValidChecksum() const {
    return mStoredItems.Contains(PropertyId::LogChecksum) &&
           GetItem(PropertyId::LogChecksum).AsLong() == static_cast<std::int32_t>(CalculateChecksum());
}

void PontaroLog::UpdateChecksum() try {
    if (mStoredItems.Contains(PropertyId::LogChecksum)) {
        // A table may give the item more than one word. Losing the others would shift everything after it.
        std::vector<std::int32_t> words = GetItem(PropertyId::LogChecksum).AsLongVector();
        words.front() = static_cast<std::int32_t>(CalculateChecksum());
        mStoredItems.SetProperty(PropertyId::LogChecksum,
                                 words.size() == 1 ? Property(words.front()) : Property(words));
    }
}
OPERATION_BOUNDARY("PontaroLog")

}  // namespace Corvane::DeviceDriver::qx::LowLevel
