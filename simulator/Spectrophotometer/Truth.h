#pragma once

#include <array>

#include "Spectrophotometer/Scenes.h"

// The colour of a scene, by plain sums at 10 nm over tables of their own. That is good to about 0.1 ΔE for
// spectra as smooth as those of `Scenes`. The observer is CIE 1931.

namespace Simulator::Scenes {

/// Of a light in mW/nm: Y is in cd/m² for a radiance, and in lux for an irradiance.
std::array<double, 3> TrueXyz(const Spectrum& light);

/// CIELab under D50.
std::array<double, 3> TrueLab(const Spectrum& reflectance);

/// Cyan, magenta and yellow through the narrow-band filters of DIN 16536, and the visual density of ISO 5-3.
std::array<double, 4> TrueDensities(const Spectrum& reflectance);

}  // namespace Simulator::Scenes
