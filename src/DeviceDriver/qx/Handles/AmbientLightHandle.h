#pragma once

#include "DeviceDriver/qx/Handles/EmissionHandle.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

/// The light that falls on the instrument. Its name makes the calculation correct for the diffuser.
class AmbientLightHandle : public EmissionHandle {
public:
    using EmissionHandle::EmissionHandle;

    std::string Whoami() override { return std::string(DriverCalculation::kAmbientLight); }
};

}  // namespace Corvane::DeviceDriver::Generic::Measurement
