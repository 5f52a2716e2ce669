/*
 * Turns the readings of a simulated sweep into spectra for the driver's calculations, one for each
 * reading, in the same order and all with the same integration time.
 */
#pragma once

#include <vector>

#include "DeviceDriver/Generic/Calculation/SpectrumData.h"
#include "Spectrophotometer/Charts.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

namespace Scenes = Simulator::Scenes;

/// The readings as the driver delivers a scan.
inline std::vector<SpectrumData> AsScan(const Scenes::Readings& readings, float seconds = 0.005f) {
    std::vector<SpectrumData> scan;
    for (const std::vector<float>& reading : readings) {
        scan.emplace_back(reading, seconds);
    }
    return scan;
}

}  // namespace Corvane::DeviceDriver::Generic::Calculation
