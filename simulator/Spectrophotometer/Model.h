#pragma once

#include <cstdint>

namespace Simulator {

struct Lamp {
    double brightness = 1;  ///< At 1 the tile reaches the target level of 30000 counts in 0.02 s.
    double kelvin = 3000;   ///< 2800 already fails the white check.
    double drift = 0.02;    ///< Lost evenly over the first second of every measurement.
};

enum class PowerSupply {
    Ready,      ///< High power from the start.
    OnRequest,  ///< High power once the host has asked for it, until the plug is pulled.
    Never,
};

/// What sets one simulated spectrophotometer apart from another.
struct SpectrophotometerModel {
    /// Up to 300 there is one timing: ticks of 68 µs. Later revisions add mode 2, with ticks of 34 µs and a
    /// pedestal of 1000 counts under every word.
    std::uint16_t revision = 301;
    std::int32_t serialNumber = 123456;
    std::uint16_t productId = 0x2000;

    bool monitorOnly = false;  ///< Has no lamp.
    bool ambientLight = true;
    bool uvFilter = false;

    Lamp lamp;
    bool flatSensitivity = false;  ///< Else it peaks at 450 nm and falls to half at 770 nm.
    double noise = 0;              ///< Standard deviation in counts. The serial number is the seed.

    PowerSupply power = PowerSupply::OnRequest;
    int powerDelay = 0;  ///< How often the host is still told "not yet" after it has asked for high power.
};

/// One measurement, as the instrument understands its parameters.
struct Exposure {
    double seconds = 0;  ///< Of each reading.
    double extraSeconds = 0;
    std::size_t readings = 0;
    bool scan = false;
    bool lampOn = false;
    bool highGain = false;
    std::uint16_t pedestal = 0;
};

}  // namespace Simulator
