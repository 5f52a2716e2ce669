#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include "Platform/BigEndian.h"

// The colorimeter's numbers travel, and lie in its EEPROM, with their most significant byte first.
namespace Corvane::VOR {

constexpr void KIConvertToWord(std::span<const std::uint8_t, 2> eebuf, std::uint16_t& outval) {
    outval = FromBigEndian<std::uint16_t>(eebuf);
}

constexpr void KIConvertToLong(std::span<const std::uint8_t, 4> eebuf, std::uint32_t& outval) {
    outval = FromBigEndian<std::uint32_t>(eebuf);
}

constexpr void KIConvertToFloat(std::span<const std::uint8_t, 4> eebuf, float& outval) {
    outval = FromBigEndian<float>(eebuf);
}

/// Of the processor.
constexpr bool IsBigEndian() {
    return std::endian::native == std::endian::big;
}

}  // namespace Corvane::VOR
