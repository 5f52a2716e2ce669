#include "DeviceDriver/Generic/Configuration/Property.h"

#include "DeviceDriver/Generic/Configuration/EndianConversion.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Configuration {
namespace {

namespace EndianConversion = qx::LowLevel::EndianConversion;

constexpr std::size_t kElementSize = 4;
constexpr const char* kInvalidType = "Invalid configuration data type.";

template <typename T>
std::vector<T> Decode(std::span<const std::uint8_t> bytes) {
    std::vector<T> elements(bytes.size() / kElementSize);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        elements[i] = std::bit_cast<T>(EndianConversion::ByteArrayToLong(bytes.subspan(i * kElementSize)));
    }
    return elements;
}

template <typename T>
std::vector<std::uint8_t> Encode(const std::vector<T>& elements) {
    std::vector<std::uint8_t> bytes(elements.size() * kElementSize);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        EndianConversion::LongToByteArray(std::bit_cast<std::uint32_t>(elements[i]),
                                          std::span(bytes).subspan(i * kElementSize));
    }
    return bytes;
}

}  // namespace

Property Property::WithPayload(std::any payload) {
    Property property(0);
    property.mPayload = std::move(payload);
    return property;
}

Property& Property::Assign(std::int32_t value) try { return *this = Property(value); }
OPERATION_BOUNDARY("Property", "Assign(long)")

Property& Property::Assign(float value) try { return *this = Property(value); }
OPERATION_BOUNDARY("Property", "Assign(float)")

Property& Property::Assign(const std::vector<std::int32_t>& values) try { return *this = Property(values); }
OPERATION_BOUNDARY("Property", "Assign(long vector)")

Property& Property::Assign(const std::vector<float>& values) try { return *this = Property(values); }
OPERATION_BOUNDARY("Property", "Assign(float vector)")

Property& Property::Assign(std::span<const std::uint8_t> bytes) try {
    if (HoldsLongs()) {
        mLongs = Decode<std::int32_t>(bytes);
    } else if (HoldsFloats()) {
        mFloats = Decode<float>(bytes);
    } else {
        throw DataException(kInvalidType, Here("Property", "Assign(byte)"));
    }
    return *this;
}
OPERATION_BOUNDARY("Property", "Assign(byte)")

std::vector<std::uint8_t> Property::AsByteVector() const try {
    if (mType == ConfigData_Type::Undefined) {
        throw DataException(kInvalidType, Here("Property"));
    }
    return HoldsLongs() ? Encode(mLongs) : Encode(mFloats);
}
OPERATION_BOUNDARY("Property")

std::uint32_t Property::SizeOf() const {
    return static_cast<std::uint32_t>((mLongs.size() + mFloats.size()) * kElementSize);
}

std::int32_t Property::AsLong() const try {
    if (mLongs.empty()) {
        throw DataException(kInvalidType, Here("Property"));
    }
    return mLongs.front();
}
OPERATION_BOUNDARY("Property")

float Property::AsFloat() const try {
    if (mFloats.empty()) {
        throw DataException(kInvalidType, Here("Property"));
    }
    return mFloats.front();
}
OPERATION_BOUNDARY("Property")

}  // namespace Corvane::DeviceDriver::Generic::Configuration
