#pragma once

#include <any>
#include <cstdint>
#include <span>
#include <vector>

namespace Corvane::DeviceDriver::Generic::Configuration {

enum class ConfigData_Type : std::int32_t {
    Undefined = -1,
    Long = 0,
    LongVector = 1,
    Float = 2,
    FloatVector = 3
};

/// The value of one measure condition, calibration constant, log item or trigger. A scalar is held as a
/// vector of one element; the vector of the other kind is empty.
class Property {
public:
    Property() = default;
    Property(std::int32_t value) : mLongs{value}, mType(ConfigData_Type::Long) {}
    Property(float value) : mFloats{value}, mType(ConfigData_Type::Float) {}
    Property(std::vector<std::int32_t> values)
        : mLongs(std::move(values)), mType(ConfigData_Type::LongVector) {}
    Property(std::vector<float> values) : mFloats(std::move(values)), mType(ConfigData_Type::FloatVector) {}

    /// The long 0, with an object for a trigger to act on. The object is no part of the byte form.
    static Property WithPayload(std::any payload);

    // These replace the whole value, type included. Narrower integers count as long.
    Property& Assign(std::int32_t value);
    Property& Assign(float value);
    Property& Assign(const std::vector<std::int32_t>& values);
    Property& Assign(const std::vector<float>& values);

    /// Decodes the byte form: the type stays, and the bytes decide the element count, even of a scalar. One
    /// to three trailing bytes are dropped. Throws `DataException` for an undefined value.
    Property& Assign(std::span<const std::uint8_t> bytes);

    /// Four big-endian bytes for each element, and nothing else. Throws `DataException` for an undefined
    /// value.
    std::vector<std::uint8_t> AsByteVector() const;

    /// The length of the byte form.
    std::uint32_t SizeOf() const;

    ConfigData_Type GetType() const { return mType; }
    bool HoldsLongs() const { return mType == ConfigData_Type::Long || mType == ConfigData_Type::LongVector; }
    bool HoldsFloats() const {
        return mType == ConfigData_Type::Float || mType == ConfigData_Type::FloatVector;
    }

    // The first element. They throw `DataException` when there is none of that kind.
    std::int32_t AsLong() const;
    float AsFloat() const;

    const std::vector<std::int32_t>& AsLongVector() const { return mLongs; }
    const std::vector<float>& AsFloatVector() const { return mFloats; }

    /// Null unless the value carries a `T`.
    template <typename T>
    const T* GetPayload() const {
        return std::any_cast<T>(&mPayload);
    }

private:
    std::vector<float> mFloats;
    std::vector<std::int32_t> mLongs;
    ConfigData_Type mType = ConfigData_Type::Undefined;
    std::any mPayload;
};

}  // namespace Corvane::DeviceDriver::Generic::Configuration

namespace Corvane::DeviceDriver {
using Generic::Configuration::ConfigData_Type;
using Generic::Configuration::Property;
}  // namespace Corvane::DeviceDriver
