#pragma once

#include <list>
#include <string>

#include "DeviceDriver/Generic/Configuration/Property.h"

namespace Corvane::DeviceDriver::Generic::Configuration {

/// A named set of values by property id. Entries stay in the order in which they were first set, because that
/// order is their layout in the EEPROM.
class Properties {
public:
    enum class DumpStyleType { WithId = 0, WithoutId = 1 };

    /// A list, so that references to values survive the setting of other ids.
    using Datastore = std::list<std::pair<std::uint16_t, Property>>;

    Properties() = default;
    explicit Properties(std::string name) : mName(std::move(name)) {}

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name);

    std::uint16_t GetItemCount() const { return static_cast<std::uint16_t>(mDatastore.size()); }
    std::vector<std::uint16_t> GetPropertyKeys() const;
    const Datastore& GetDatastore() const { return mDatastore; }

    bool Contains(std::uint16_t id) const;

    /// The stored value itself, which shows later changes. Throws `ResourceException` when there is none.
    const Property& GetProperty(std::uint16_t id) const;
    void SetProperty(std::uint16_t id, const Property& value);

    /// The length of the dump.
    std::uint32_t SizeOf(DumpStyleType style) const;

    /// Writes the values' byte forms back to back, each after its big-endian id if so asked, and leaves the
    /// rest of the target alone. Throws `ResourceException`, with nothing written, when it is too small.
    void Dump(std::span<std::uint8_t> target, DumpStyleType style) const;

    static std::string GetExceptionText(std::uint16_t id);

private:
    Datastore mDatastore;
    std::string mName;
};

}  // namespace Corvane::DeviceDriver::Generic::Configuration

namespace Corvane::DeviceDriver {
using Generic::Configuration::Properties;
}  // namespace Corvane::DeviceDriver
