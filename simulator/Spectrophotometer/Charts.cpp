/*
 * Makes printed colours out of ink amounts and expands sweeps into readings without an instrument.
 * `Printed` turns three amounts into a spectrum, and `ChartPatches` runs through a fixed cycle of
 * such amounts. A sweep may first pass through `AtUnevenSpeed`, which changes only its counts, and
 * then through `ReadingsOf`, which samples each scene at the bands, blends the edges and adds the
 * noise last.
 */
#include "Spectrophotometer/Charts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace Simulator::Scenes {
namespace {

/// Goes smoothly from 0 to 1 around the edge.
double Above(double edgeNm, double nm) {
    return 1 / (1 + std::exp((edgeNm - nm) / 12));
}

std::vector<float> Between(std::vector<float> from, const std::vector<float>& to, float share) {
    std::ranges::transform(from, to, from.begin(), [=](float a, float b) { return std::lerp(a, b, share); });
    return from;
}

// The generator starts afresh from the seed on each call, so equal arguments give equal noise.
void AddNoise(Readings& readings, float deviation, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<float> normal;
    for (std::vector<float>& reading : readings) {
        for (float& value : reading) {
            value += deviation * normal(random);
        }
    }
}

}  // namespace

Spectrum Printed(double cyan, double magenta, double yellow) {
    constexpr double kSolidDensity = 1.2;
    // The three weights add up to 1 at every wavelength, so three solids have the density 1.2
    // throughout: 10^-1.2, or 6.3 % of the paper.
    return Product(StripLayout().paper, [=](double nm) {
        const double red = Above(585, nm);
        const double blue = 1 - Above(495, nm);
        return std::pow(10, -kSolidDensity * (cyan * red + magenta * (1 - red - blue) + yellow * blue));
    });
}

std::vector<Spectrum> ChartPatches(std::size_t count) {
    // Each ink is absent, light or solid: three digits to base 3, of which 0 would be the bare paper. The
    // stride keeps similar colours apart.
    constexpr std::array kAmounts = {0.0, 0.4, 1.0};
    constexpr std::size_t kColors = 26;
    constexpr std::size_t kStride = 11;
    std::vector<Spectrum> patches;
    for (std::size_t i = 0; i < count; ++i) {
        // 11 and 26 share no factor, so 26 steps meet each number from 1 to 26 once. Patch 0 gets
        // 1, a light cyan; patch 1 gets 12, light magenta with light yellow.
        const std::size_t inks = 1 + i * kStride % kColors;
        patches.push_back(Printed(kAmounts[inks % 3], kAmounts[inks / 3 % 3], kAmounts[inks / 9]));
    }
    return patches;
}

Sweep AtUnevenSpeed(Sweep sweep, double unevenness) {
    constexpr double kStretchesPerSway = 7;
    for (std::size_t i = 0; i < sweep.size(); ++i) {
        const double speed =
            1 + unevenness * std::sin(2 * std::numbers::pi * static_cast<double>(i) / kStretchesPerSway);
        // A fast hand leaves fewer readings. With an unevenness of 0.3, stretch 2 has the speed
        // 1.29, and its 15 readings become 12.
        for (std::size_t* count : {&sweep[i].readings, &sweep[i].edgeReadings}) {
            *count = static_cast<std::size_t>(std::round(static_cast<double>(*count) / speed));
        }
    }
    return sweep;
}

Readings ReadingsOf(const Sweep& sweep, float noise, std::uint32_t seed) {
    Readings readings;
    std::vector<float> previous;
    for (const auto& [scene, steady, edge] : sweep) {
        const std::vector<float> bands = AtBands(Sum(scene.reflectance, scene.light));
        for (std::size_t i = 1; i <= edge; ++i) {
            // Dividing by `edge + 1` keeps both pure scenes out of the edge: 3 readings have
            // shares of 1/4, 2/4 and 3/4. The first stretch has nothing before it, so its edge
            // shows its own bands.
            const float share = static_cast<float>(i) / static_cast<float>(edge + 1);
            readings.push_back(previous.empty() ? bands : Between(previous, bands, share));
        }
        readings.insert(readings.end(), steady, bands);
        previous = bands;
    }
    AddNoise(readings, noise, seed);
    return readings;
}

}  // namespace Simulator::Scenes
