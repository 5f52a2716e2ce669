#pragma once

#include <random>

#include "Colorimeter/Model.h"

namespace Simulator::Display {

enum class Source { Lcd, Crt, Ambient };

struct Light {
    Triple xyz{};  ///< In cd/m², or in lux for ambient light.
    Source source = Source::Lcd;
    double refreshHz = 0;  ///< 0 for steady light.
};

/// Three light-to-frequency converters behind their filters.
struct Sensor {
    /// Edges per second at which a converter saturates.
    static constexpr double kHighestRate = 500'000;

    Light light;
    Triple darkCurrent{};  ///< Edges per calibration time.
    double noise = 0;      ///< The relative standard deviation of a reading.
    std::mt19937 random;

    /// Edges per second that the light alone causes.
    Triple LightRates(const Model& model) const;

    /// Edges per second during one reading, with dark current, noise and saturation.
    Triple Read(const Model& model);
};

}  // namespace Simulator::Display
