#pragma once

#include <vector>

#include "DeviceDriver/Generic/Calculation/PatchRecognition/Progress.h"
#include "DeviceDriver/Generic/Calculation/SpectrumData.h"
#include "Ostral/CVColorVector.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

/// Absolute CIELab for D50 and the 2° observer, whatever the host has chosen. Its differences are CIEDE2000.
Ostral::CVColorVector GetChartColor(const SpectrumData& reading);

/// Gathers colours for the progress callback, which takes one list for each component.
class LabLists {
public:
    void Add(const Ostral::CVColorVector& lab);
    void Notify(RC_Key lightness, RC_Key a, RC_Key b) const;

private:
    std::vector<float> mL;
    std::vector<float> mA;
    std::vector<float> mB;
};

}  // namespace Corvane::DeviceDriver::Generic::Calculation
