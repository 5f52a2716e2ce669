#include "Scenes/Flashes.h"

#include <cmath>
#include <numbers>

namespace Simulator::Scenes {
namespace {

/// The share of its light that a flash has emitted after some readings. Its power is half a sine wave.
double EmittedAfter(std::size_t readings, const Flash& flash) {
    return (1.0 - std::cos(std::numbers::pi * static_cast<double>(readings) /
                           static_cast<double>(flash.duration))) /
           2.0;
}

}  // namespace

std::vector<Spectrum> ReadingsOf(const Flashes& scene) {
    std::vector<Spectrum> readings(scene.readings, scene.ambient);
    for (const Flash& flash : scene.flashes) {
        for (std::size_t i = 0; i < flash.duration && flash.start + i < readings.size(); ++i) {
            const auto share = static_cast<float>(EmittedAfter(i + 1, flash) - EmittedAfter(i, flash));
            AddScaled(readings[flash.start + i], flash.exposure, share / scene.secondsPerReading);
        }
    }
    return readings;
}

}  // namespace Simulator::Scenes
