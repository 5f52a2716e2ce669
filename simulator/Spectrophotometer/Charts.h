#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Spectrophotometer/Scenes.h"

// Printed test charts, and scans for which no instrument is needed.

namespace Simulator::Scenes {

/// Process inks on the paper of a default `StripLayout`. An amount of 1 is a solid.
Spectrum Printed(double cyan, double magenta, double yellow);

/// Printed colours, each at least 10 ΔE00 from its neighbours and from the paper. They repeat after 26.
std::vector<Spectrum> ChartPatches(std::size_t count);

/// The sweep of a hand that speeds up and slows down by this share of its mean speed, which is below 1.
Sweep AtUnevenSpeed(Sweep sweep, double unevenness);

/// The 36 bands of each reading.
using Readings = std::vector<std::vector<float>>;

/// Reflectance plus light, as a perfect instrument would read them, and Gaussian noise of that standard
/// deviation in every band.
Readings ReadingsOf(const Sweep& sweep, float noise = 0, std::uint32_t seed = 1);

}  // namespace Simulator::Scenes
