#pragma once

#include <cstddef>
#include <vector>

#include "Scenes/Spectra.h"

namespace Simulator::Scenes {

struct Flash {
    /// The spectral power of the whole flash, integrated over its time in seconds.
    Spectrum exposure{};
    // In readings.
    std::size_t start = 0;
    std::size_t duration = 5;
};

/// Flashes that go off in steady ambient light while the instrument scans.
struct Flashes {
    Spectrum ambient{};
    std::vector<Flash> flashes;
    std::size_t readings = 100;
    float secondsPerReading = 0.005f;
};

/// The true mean spectral power during each reading. What a flash emits after the last reading is lost.
std::vector<Spectrum> ReadingsOf(const Flashes& scene);

}  // namespace Simulator::Scenes
