#include "Scenes/Strip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Simulator::Scenes {
namespace {

/// The hand speeds up and slows down once over this many patches.
constexpr double kPatchesPerSway = 7.0;

/// What an aperture sees from its trailing edge on. Lengths are in fields, and it spans no more than two.
Spectrum InAperture(const std::vector<Spectrum>& fields, double position, double aperture) {
    const auto field = static_cast<std::size_t>(position);
    const auto ahead = static_cast<float>((position + aperture - static_cast<double>(field + 1)) / aperture);
    if (ahead <= 0.0f) {
        return fields[field];
    }
    Spectrum mixture{};
    AddScaled(mixture, fields[field], 1.0f - ahead);
    AddScaled(mixture, fields[field + 1], ahead);
    return mixture;
}

}  // namespace

std::vector<Spectrum> ReadingsOf(const Strip& strip) {
    std::vector<Spectrum> fields = {strip.paper};
    fields.insert(fields.end(), strip.patches.begin(), strip.patches.end());
    fields.push_back(strip.paper);
    if (strip.reversed) {
        std::reverse(fields.begin(), fields.end());
    }

    const double speed = 1.0 / (strip.readingsPerPatch + strip.readingsPerEdge);
    const double aperture = strip.readingsPerEdge * speed;
    std::vector<Spectrum> readings;
    double position = speed / 2.0;
    while (position + aperture < static_cast<double>(fields.size())) {
        readings.push_back(InAperture(fields, position, aperture));
        position +=
            speed * (1.0 + strip.unevenness * std::sin(2.0 * std::numbers::pi * position / kPatchesPerSway));
    }
    return readings;
}

}  // namespace Simulator::Scenes
