#pragma once

#include <vector>

#include "DeviceDriver/Generic/Calculation/PatchRecognition/Progress.h"
#include "DeviceDriver/Generic/Calculation/SpectrumData.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

/// A strategy that turns the readings of one scan into the samples that the host sees.
class Recognition {
public:
    virtual ~Recognition() = default;

    /// Takes the readings in scan order and gives one spectrum for each patch or flash. After a false result
    /// `patches` holds the samples finished so far, or is untouched. Progress callbacks run inside this call,
    /// and must leave the strategy and both lists alone.
    virtual bool Execute(const std::vector<SpectrumData>& scans, std::vector<SpectrumData>& patches) = 0;
};

}  // namespace Corvane::DeviceDriver::Generic::Calculation
