/*
 * Builds spectra as functions of the wavelength and combines them into scenes and sweeps. Each
 * returned function owns its parts, so it may outlive the arguments it was made from, and it is
 * evaluated anew for every wavelength asked of it. `Strip` and `Flash` chain scenes into stretches
 * with their numbers of readings.
 */
#include "Spectrophotometer/Scenes.h"

#include <algorithm>
#include <cmath>

namespace Simulator::Scenes {
namespace {

/// 0 at the first band, 1 at the last.
double AcrossBands(double nm) {
    // Not limited to that range: 350 nm gives -0.086, and the interpolations below continue in a
    // straight line.
    return (nm - 380) / 350;
}

}  // namespace

Spectrum Flat(double value) {
    return [=](double /*nm*/) { return value; };
}

Spectrum Ramp(double at380, double at730) {
    // Ramp(0, 1) would fall to -0.086 at 350 nm, hence the floor at 0.
    return [=](double nm) { return std::max(std::lerp(at380, at730, AcrossBands(nm)), 0.0); };
}

Spectrum Bump(double base, double height, double centreNm, double widthNm) {
    return [=](double nm) { return base + height * std::exp(-0.5 * std::pow((nm - centreNm) / widthNm, 2)); };
}

Spectrum Planck(double kelvin) {
    constexpr double kSecondRadiationConstant = 1.4388e7;  // nm K
    const auto exitance = [=](double nm) {
        return std::pow(nm, -5) / std::expm1(kSecondRadiationConstant / (nm * kelvin));
    };
    // The value at 560 nm is computed once, when the spectrum is made. Constant factors of the
    // radiation law cancel in this ratio and are left out.
    return [=, at560 = exitance(560)](double nm) { return exitance(nm) / at560; };
}

Spectrum Sum(Spectrum first, Spectrum second) {
    return [a = std::move(first), b = std::move(second)](double nm) { return a(nm) + b(nm); };
}

Spectrum Product(Spectrum first, Spectrum second) {
    return [a = std::move(first), b = std::move(second)](double nm) { return a(nm) * b(nm); };
}

std::vector<float> AtBands(const Spectrum& spectrum) {
    std::vector<float> values;
    for (int nm = 380; nm <= 730; nm += 10) {
        values.push_back(static_cast<float>(spectrum(nm)));
    }
    return values;
}

double TileReflectance(double nm) {
    return std::lerp(0.88, 0.92, AcrossBands(nm));
}

double DiffuserTransmittance(double nm) {
    return std::lerp(0.3, 0.4, AcrossBands(nm));
}

Scene WhiteTile() {
    return Patch(TileReflectance);
}

Scene Patch(Spectrum reflectance) {
    return {.reflectance = std::move(reflectance)};
}

Scene Source(Spectrum radiance) {
    // The reflectance stays black, so the lamp adds nothing to a source.
    return {.light = std::move(radiance)};
}

Scene AmbientLight(Spectrum irradiance) {
    return Source(Product(std::move(irradiance), DiffuserTransmittance));
}

Sweep Strip(const std::vector<Spectrum>& patches, const StripLayout& layout) {
    // The first margin has no edge, as nothing comes before it. With the default layout, two
    // patches take 30 + 2 × (3 + 15) + 3 + 30 = 99 readings.
    Sweep sweep{{Patch(layout.paper), layout.paperReadings}};
    for (const Spectrum& patch : patches) {
        sweep.push_back({Patch(patch), layout.patchReadings, layout.edgeReadings});
    }
    sweep.push_back({Patch(layout.paper), layout.paperReadings, layout.edgeReadings});
    return sweep;
}

Sweep Flash(const Spectrum& ambient, const Spectrum& flash, std::size_t flashReadings) {
    // No stretch here has edge readings, so the flash starts and stops from one reading to the
    // next.
    const Stretch quiet{AmbientLight(ambient), 50};
    return {quiet, {AmbientLight(Sum(ambient, flash)), flashReadings}, quiet};
}

}  // namespace Simulator::Scenes
