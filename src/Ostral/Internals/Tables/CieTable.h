#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Corvane::Ostral::Internals {

/// A published table of N values at evenly spaced wavelengths, in nm.
template <std::size_t N>
struct CieTable {
    std::uint16_t minWavelength;
    std::uint16_t stepSize;
    std::array<float, N> values;

    /// The wavelength has to be one of the table's.
    constexpr float At(int wavelength) const { return values[(wavelength - minWavelength) / stepSize]; }
};

}  // namespace Corvane::Ostral::Internals
