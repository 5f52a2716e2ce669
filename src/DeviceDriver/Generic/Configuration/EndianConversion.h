#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <span>

/// The spectrophotometer's byte order: most significant byte first. Each function works on the first 2 or 4
/// bytes of its span; that they exist is for the caller to make sure.
namespace Corvane::DeviceDriver::qx::LowLevel::EndianConversion {

constexpr void ShortToByteArray(std::uint16_t value, std::span<std::uint8_t> out) {
    out[0] = static_cast<std::uint8_t>(value >> 8);
    out[1] = static_cast<std::uint8_t>(value);
}

constexpr void ShortToByteArray(std::int16_t value, std::span<std::uint8_t> out) {
    ShortToByteArray(static_cast<std::uint16_t>(value), out);
}

constexpr void LongToByteArray(std::uint32_t value, std::span<std::uint8_t> out) {
    ShortToByteArray(static_cast<std::uint16_t>(value >> 16), out);
    ShortToByteArray(static_cast<std::uint16_t>(value), out.subspan(2));
}

constexpr void LongToByteArray(std::int32_t value, std::span<std::uint8_t> out) {
    LongToByteArray(static_cast<std::uint32_t>(value), out);
}

constexpr void FloatToByteArray(float value, std::span<std::uint8_t> out) {
    LongToByteArray(std::bit_cast<std::uint32_t>(value), out);
}

constexpr std::uint16_t ByteArrayToShort(std::span<const std::uint8_t> in) {
    return static_cast<std::uint16_t>(in[0] << 8 | in[1]);
}

/// Signed, or unsigned as `ByteArrayToLong<std::uint32_t>`.
template <std::integral Long = std::int32_t>
constexpr Long ByteArrayToLong(std::span<const std::uint8_t> in) {
    return std::bit_cast<Long>(std::uint32_t{ByteArrayToShort(in)} << 16 | ByteArrayToShort(in.subspan(2)));
}

constexpr float ByteArrayToFloat(std::span<const std::uint8_t> in) {
    return std::bit_cast<float>(ByteArrayToLong(in));
}

}  // namespace Corvane::DeviceDriver::qx::LowLevel::EndianConversion
