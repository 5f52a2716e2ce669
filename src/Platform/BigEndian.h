/*
 * Converts numbers to and from the byte order of the instruments, whatever the byte order of the
 * host.
 */
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <span>

// Both instruments send numbers, and keep them in their EEPROMs, with the most significant byte first.
namespace Corvane {

template <typename T>
concept WireNumber = std::same_as<T, std::uint8_t> || std::same_as<T, std::uint16_t> ||
    std::same_as<T, std::uint32_t> || std::same_as<T, float>;

template <WireNumber T>
constexpr T FromBigEndian(std::span<const std::uint8_t, sizeof(T)> bytes) {
    std::uint32_t bits = 0;
    for (const std::uint8_t byte : bytes) {
        // Earlier bytes move up as later ones arrive: 0x12, 0x34 gives 0x1234. A WireNumber has at
        // most four bytes, so none is shifted out.
        bits = bits << 8 | byte;
    }
    if constexpr (std::same_as<T, float>) {
        return std::bit_cast<float>(bits);
    } else {
        return static_cast<T>(bits);
    }
}

template <WireNumber T>
constexpr std::array<std::uint8_t, sizeof(T)> ToBigEndian(T value) {
    if constexpr (std::same_as<T, float>) {
        // A float travels as its bit pattern, without rounding.
        return ToBigEndian(std::bit_cast<std::uint32_t>(value));
    } else {
        std::array<std::uint8_t, sizeof(T)> bytes{};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // For the 16-bit 0x1234 the shifts are 8 and 0, which gives 0x12, then 0x34.
            bytes[i] = static_cast<std::uint8_t>(value >> 8 * (bytes.size() - 1 - i));
        }
        return bytes;
    }
}

}  // namespace Corvane
