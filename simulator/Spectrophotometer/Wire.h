#pragma once

#include "Bench/UsbInstrument.h"

namespace Simulator {

inline void AppendBigEndian(Bytes& bytes, std::uint64_t value, std::size_t width) {
    while (width-- > 0) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * width)));
    }
}

/// Throws `std::out_of_range` for a number that does not lie within the bytes.
inline std::uint32_t BigEndianAt(const Bytes& bytes, std::size_t offset, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < width; ++index) {
        value = value << 8 | bytes.at(offset + index);
    }
    return value;
}

}  // namespace Simulator
