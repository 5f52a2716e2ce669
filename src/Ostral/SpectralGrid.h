#pragma once

#include <cstdint>

namespace Corvane::Ostral {

// The wavelengths of every spectrum, in nm.
inline constexpr std::uint16_t kNrOfDataPoints = 36;
inline constexpr std::uint16_t kMinWavelength = 380;
inline constexpr std::uint16_t kMaxWavelength = 730;
inline constexpr std::uint16_t kWavelengthStep = 10;

/// Evenly spaced wavelengths in nm, both ends included.
struct SpectralGrid {
    std::uint16_t nrOfDataPoints = kNrOfDataPoints;
    std::uint16_t minWavelength = kMinWavelength;
    std::uint16_t maxWavelength = kMaxWavelength;
};

}  // namespace Corvane::Ostral
