#pragma once

#include <vector>

#include "DeviceDriver/Generic/Calculation/SpectrumData.h"
#include "Scenes/Spectra.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

namespace Scenes = Simulator::Scenes;

/// The spectra as the driver delivers a scan.
inline std::vector<SpectrumData> AsScan(const std::vector<Scenes::Spectrum>& spectra,
                                        float seconds = 0.005f) {
    std::vector<SpectrumData> scan;
    for (const Scenes::Spectrum& spectrum : spectra) {
        scan.emplace_back(std::vector(spectrum.begin(), spectrum.end()), seconds);
    }
    return scan;
}

}  // namespace Corvane::DeviceDriver::Generic::Calculation
