/*
 * Measures ambient light as a scan and makes a spectrum of each reading.
 */
#include "DeviceDriver/qx/Handles/AmbientLightScanHandle.h"

#include "Utilities/Exceptions/OperationBoundary.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

AmbientLightScanHandle::AmbientLightScanHandle(const SmartPointer<LowLevelDriver>& driver) try
    : AmbientLightHandle(driver) {
    Set({{PropertyId::ScanMode, 1}, {PropertyId::IntegrationTime, 0.01f}, {PropertyId::ReadingCount, 10}});
}
OPERATION_BOUNDARY("AmbientLightScanHandle")

void AmbientLightScanHandle::TriggerMeasurement() try {
    // Cleared first, so that a scan that throws leaves no older spectra behind.
    ClearMeasurementResult();
    // `Whoami` gives the scan's name here, so the mode is passed directly.
    SetMeasurementResult(Calculate(TriggerPhysicalMeasurementScan(), DriverCalculation::kAmbientLight));
}
OPERATION_BOUNDARY("AmbientLightScanHandle")

}  // namespace Corvane::DeviceDriver::Generic::Measurement
