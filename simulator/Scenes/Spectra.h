#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Simulator::Scenes {

/// Reflectance factors or spectral power, from 380 to 730 nm in steps of 10 nm.
using Spectrum = std::array<float, 36>;

Spectrum Flat(float level);

/// A white paper that reflects a little less in the violet.
Spectrum Paper();

/// Process inks on that paper. An amount of 1 is a solid.
Spectrum Printed(float cyan, float magenta, float yellow);

/// Printed colours, each at least 10 ΔE00 from its neighbours and from the paper. They repeat after 26.
std::vector<Spectrum> ChartPatches(std::size_t count);

void AddScaled(Spectrum& sum, const Spectrum& addend, float factor);

/// Adds Gaussian noise of this standard deviation to every band. The same seed gives the same noise.
void AddNoise(std::vector<Spectrum>& readings, float deviation, std::uint32_t seed);

}  // namespace Simulator::Scenes
