#include "DeviceDriver/Generic/Configuration/Properties.h"

#include <algorithm>

#include "DeviceDriver/Generic/Configuration/EndianConversion.h"
#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Tools/LexicalCast.h"

namespace Corvane::DeviceDriver::Generic::Configuration {
namespace {

constexpr std::uint32_t kIdSize = 2;

auto Find(auto& datastore, std::uint16_t id) {
    return std::find_if(datastore.begin(), datastore.end(),
                        [id](const auto& entry) { return entry.first == id; });
}

}  // namespace

void Properties::SetName(const std::string& name) try { mName = name; }
OPERATION_BOUNDARY("Properties")

std::vector<std::uint16_t> Properties::GetPropertyKeys() const try {
    std::vector<std::uint16_t> keys;
    keys.reserve(mDatastore.size());
    for (const auto& [id, value] : mDatastore) {
        keys.push_back(id);
    }
    return keys;
}
OPERATION_BOUNDARY("Properties")

bool Properties::Contains(std::uint16_t id) const {
    return Find(mDatastore, id) != mDatastore.end();
}

const Property& Properties::GetProperty(std::uint16_t id) const try {
    const auto entry = Find(mDatastore, id);
    if (entry == mDatastore.end()) {
        throw ResourceException("id " + lexical_cast<std::string>(id) + " doesn't exist", Here("Properties"));
    }
    return entry->second;
}
OPERATION_BOUNDARY("Properties")

void Properties::SetProperty(std::uint16_t id, const Property& value) try {
    if (const auto entry = Find(mDatastore, id); entry != mDatastore.end()) {
        entry->second = value;
    } else {
        mDatastore.emplace_back(id, value);
    }
}
OPERATION_BOUNDARY("Properties")

std::uint32_t Properties::SizeOf(DumpStyleType style) const {
    std::uint32_t size = 0;
    for (const auto& [id, value] : mDatastore) {
        size += (style == DumpStyleType::WithId ? kIdSize : 0) + value.SizeOf();
    }
    return size;
}

void Properties::Dump(std::span<std::uint8_t> target, DumpStyleType style) const try {
    if (SizeOf(style) > target.size()) {
        throw ResourceException("Configuration data dump target too small", Here("Properties", "DumpWithId"));
    }
    for (const auto& [id, value] : mDatastore) {
        if (style == DumpStyleType::WithId) {
            qx::LowLevel::EndianConversion::ShortToByteArray(id, target);
            target = target.subspan(kIdSize);
        }
        const std::vector<std::uint8_t> bytes = value.AsByteVector();
        std::copy(bytes.begin(), bytes.end(), target.begin());
        target = target.subspan(bytes.size());
    }
}
OPERATION_BOUNDARY("Properties", "DumpWithId")

std::string Properties::GetExceptionText(std::uint16_t id) try {
    return "Requested data is not available (ID " + lexical_cast<std::string>(id) + ')';
}
OPERATION_BOUNDARY("Properties")

}  // namespace Corvane::DeviceDriver::Generic::Configuration
