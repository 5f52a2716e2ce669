/*
 * Builds smooth artificial spectra for the scenes, band by band. Soft steps in wavelength shape
 * the paper, inks filter the paper's reflectance, and the chart combines fixed ink amounts.
 * Nothing is random except the noise, which depends on its seed.
 */
#include "Scenes/Spectra.h"

#include <cmath>
#include <random>

namespace Simulator::Scenes {
namespace {

float WavelengthOf(std::size_t band) {
    return 380.0f + 10.0f * static_cast<float>(band);
}

/// Goes smoothly from 0 to 1 around a wavelength.
float Above(float edge, float wavelength) {
    // Gives 0.5 at the edge and about 0.73 at 12 nm above it.
    return 1.0f / (1.0f + std::exp((edge - wavelength) / 12.0f));
}

}  // namespace

Spectrum Flat(float level) {
    Spectrum spectrum;
    spectrum.fill(level);
    return spectrum;
}

Spectrum Paper() {
    Spectrum paper;
    for (std::size_t band = 0; band < paper.size(); ++band) {
        paper[band] = 0.7f + 0.18f * Above(410.0f, WavelengthOf(band));
    }
    return paper;
}

Spectrum Printed(float cyan, float magenta, float yellow) {
    constexpr float kSolidDensity = 1.2f;
    Spectrum print = Paper();
    for (std::size_t band = 0; band < print.size(); ++band) {
        const float red = Above(585.0f, WavelengthOf(band));
        const float blue = 1.0f - Above(495.0f, WavelengthOf(band));
        // The three weights add up to 1 in every band, so equal amounts of all inks darken the
        // paper evenly.
        const float amount = cyan * red + magenta * (1.0f - red - blue) + yellow * blue;
        // Amounts are densities, hence the power of ten: a solid leaves 10^-1.2, about 6 %, of the
        // paper's reflectance.
        print[band] *= std::pow(10.0f, -kSolidDensity * amount);
    }
    return print;
}

std::vector<Spectrum> ChartPatches(std::size_t count) {
    // Each ink is absent, light or solid: three digits to base 3, of which 0 would be the bare paper. The
    // stride keeps similar colours apart.
    constexpr std::array kAmounts = {0.0f, 0.4f, 1.0f};
    constexpr std::size_t kColors = 26;
    constexpr std::size_t kStride = 11;
    std::vector<Spectrum> patches;
    for (std::size_t i = 0; i < count; ++i) {
        // The stride shares no factor with 26, so all colours appear before one repeats. The first
        // are 1, 12, 23 and 8; 12 is 110 to base 3, which means no cyan and light magenta and
        // yellow.
        const std::size_t inks = 1 + i * kStride % kColors;
        patches.push_back(Printed(kAmounts[inks % 3], kAmounts[inks / 3 % 3], kAmounts[inks / 9]));
    }
    return patches;
}

void AddScaled(Spectrum& sum, const Spectrum& addend, float factor) {
    for (std::size_t band = 0; band < sum.size(); ++band) {
        sum[band] += factor * addend[band];
    }
}

void AddNoise(std::vector<Spectrum>& readings, float deviation, std::uint32_t seed) {
    // One generator runs through all readings, so each gets different noise. Values are not
    // limited and can fall below 0.
    std::mt19937 generator(seed);
    std::normal_distribution<float> noise;
    for (Spectrum& reading : readings) {
        for (float& value : reading) {
            value += deviation * noise(generator);
        }
    }
}

}  // namespace Simulator::Scenes
