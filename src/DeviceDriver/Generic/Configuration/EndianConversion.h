#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>
#include <span>

#include "Platform/BigEndian.h"

/// The spectrophotometer's byte order: most significant byte first. Each function works on the first 2 or 4
/// bytes of its span; that they exist is for the caller to make sure.
namespace Corvane::DeviceDriver::qx::LowLevel::EndianConversion {

constexpr void ShortToByteArray(std::uint16_t value, std::span<std::uint8_t> out) {
    std::ranges::copy(ToBigEndian(value), out.begin());
}

constexpr void ShortToByteArray(std::int16_t value, std::span<std::uint8_t> out) {
    ShortToByteArray(static_cast<std::uint16_t>(value), out);
}

constexpr void LongToByteArray(std::uint32_t value, std::span<std::uint8_t> out) {
    std::ranges::copy(ToBigEndian(value), out.begin());
}

constexpr void LongToByteArray(std::int32_t value, std::span<std::uint8_t> out) {
    LongToByteArray(static_cast<std::uint32_t>(value), out);
}

constexpr void FloatToByteArray(float value, std::span<std::uint8_t> out) {
    std::ranges::copy(ToBigEndian(value), out.begin());
}

constexpr std::uint16_t ByteArrayToShort(std::span<const std::uint8_t> in) {
    return FromBigEndian<std::uint16_t>(in.first<2>());
}

/// Signed, or unsigned as `ByteArrayToLong<std::uint32_t>`.
template <std::integral Long = std::int32_t>
constexpr Long ByteArrayToLong(std::span<const std::uint8_t> in) {
    return std::bit_cast<Long>(FromBigEndian<std::uint32_t>(in.first<4>()));
}

constexpr float ByteArrayToFloat(std::span<const std::uint8_t> in) {
    return FromBigEndian<float>(in.first<4>());
}

}  // namespace Corvane::DeviceDriver::qx::LowLevel::EndianConversion
