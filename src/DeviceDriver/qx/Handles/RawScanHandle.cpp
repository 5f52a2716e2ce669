/*
 * Runs a scan and stores the counts of its readings without the calculation.
 */
#include "DeviceDriver/qx/Handles/RawScanHandle.h"

#include "Utilities/Exceptions/OperationBoundary.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

RawScanHandle::RawScanHandle(const SmartPointer<LowLevelDriver>& driver) try : RawHandle(driver) {
    // Replaces the single reading that the base constructor has just set.
    Set({{PropertyId::ScanMode, 1}, {PropertyId::ReadingCount, 10}});
}
OPERATION_BOUNDARY("RawScanHandle")

void RawScanHandle::TriggerMeasurement() try {
    std::vector<SpectrumData> spectra;
    // The returned vector lives until the loop ends, so its readings can be emptied by moving.
    for (SensorData& reading : TriggerPhysicalMeasurementScan()) {
        reading.CopyRawToSpectrum();
        spectra.emplace_back(std::move(reading.LoadData()));
    }
    SetMeasurementResult(std::move(spectra));
}
OPERATION_BOUNDARY("RawScanHandle")

}  // namespace Corvane::DeviceDriver::Generic::Measurement
