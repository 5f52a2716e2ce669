#pragma once

#include <functional>
#include <vector>

// What a simulated spectrophotometer can look at. Each scene is made from the spectrum that a perfect
// instrument would report for it.

namespace Simulator::Scenes {

/// A reflectance, a transmittance or a light, by the wavelength in nm.
using Spectrum = std::function<double(double)>;

Spectrum Flat(double value);

/// Straight between its values at the first and the last band, and never negative beyond them.
Spectrum Ramp(double at380, double at730);

/// A Gaussian of that standard deviation on a flat base: a coloured patch, or a primary of a display.
Spectrum Bump(double base, double height, double centreNm, double widthNm);

/// A black body, 1 at 560 nm.
Spectrum Planck(double kelvin);

Spectrum Sum(Spectrum first, Spectrum second);
Spectrum Product(Spectrum first, Spectrum second);

/// The values at the 36 bands, 380 to 730 nm.
std::vector<float> AtBands(const Spectrum& spectrum);

/// Of the instrument's own calibration tile.
double TileReflectance(double nm);

/// Of the cap through which the instrument sees ambient light.
double DiffuserTransmittance(double nm);

/// Black unless said otherwise.
struct Scene {
    Spectrum reflectance = Flat(0);  ///< Seen while the instrument's lamp is on.
    Spectrum light = Flat(0);        ///< Seen always: there is no shutter, so it spoils a dark reading.
};

/// With the lamp off this is darkness, so it serves every calibration.
Scene WhiteTile();
Scene Patch(Spectrum reflectance);

/// A display or a light table. Flat 1 is 73 cd/m², and gives 10000 counts a second at low gain.
Scene Source(Spectrum radiance);

/// Light that falls on the diffuser, which lets about a third through.
Scene AmbientLight(Spectrum irradiance);

/// One scene during a scan.
struct Stretch {
    Scene scene;
    std::size_t readings = 1;
    std::size_t edgeReadings = 0;  ///< Before those, and passing evenly from the previous scene to this one.
};

/// All that one scan sees, in order.
using Sweep = std::vector<Stretch>;

struct StripLayout {
    Spectrum paper = Flat(0.85);
    std::size_t paperReadings = 30;  ///< At either end.
    std::size_t patchReadings = 15;
    std::size_t edgeReadings = 3;
};

/// Paper, the patches, and paper again, at even speed. Patch i is stretch i + 1.
Sweep Strip(const std::vector<Spectrum>& patches, const StripLayout& layout = {});

/// Ambient light for 50 readings, the flash on top of it for so many, and the ambient light for 50 again.
Sweep Flash(const Spectrum& ambient, const Spectrum& flash, std::size_t flashReadings = 3);

}  // namespace Simulator::Scenes
