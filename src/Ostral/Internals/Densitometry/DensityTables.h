#pragma once

#include <array>

#include "Ostral/CVSpectrum.h"
#include "Ostral/Internals/Densitometry/Channels.h"

namespace Corvane::Ostral::Internals {

/// The spectral response of each channel. In the built-in standards the visual response sums to 100, and
/// those behind the red, green and blue filters, which measure cyan, magenta and yellow, sum to 1.
using DensityTable = std::array<SpectralValues, kNrOfChannels>;

/// Sets every weight to 0.
void Init_Density(DensityTable& table);

/// Writes the visual response, which all standards share, from 400 nm on.
void Init_VLambda(DensityTable& table);

// Each replaces the whole table with one standard's responses.
void Density_DIN(DensityTable& table);
void Density_DIN_NB(DensityTable& table);
void Density_SPI(DensityTable& table);
void Density_ANSI_A(DensityTable& table);
void Density_ANSI_E(DensityTable& table);
void Density_ANSI_I(DensityTable& table);
void Density_ANSI_T(DensityTable& table);

}  // namespace Corvane::Ostral::Internals
