#pragma once

#include "DeviceDriver/Generic/Calculation/SensorData.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

/// The factors, by band, that calibrate a sample. A scan has a set for each of its first readings, because
/// the lamp is still warming up then.
class WhiteData : public BasicData {
public:
    /// Takes everything but the raw rows.
    WhiteData& operator=(const SensorData& reading);

    /// Turns every set from the measured tile into the tile's true reflectance divided by it. Throws
    /// `DataException` without data, and `CalculationException` for a set of another length or with a 0 in
    /// it.
    void CalculateCorrection(const std::vector<float>& referenceWhite);
};

}  // namespace Corvane::DeviceDriver::Generic::Calculation
