/*
 * Measures a spot and stores its raw rows as the result, without the calculation.
 */
#include "DeviceDriver/qx/Handles/RawHandle.h"

#include "Utilities/Exceptions/OperationBoundary.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

RawHandle::RawHandle(const SmartPointer<LowLevelDriver>& driver) try
    : MeasurementHandle(driver, {{PropertyId::ReadingCount, 1}}) {}
OPERATION_BOUNDARY("RawHandle")

void RawHandle::TriggerMeasurement() try {
    SensorData reading = TriggerPhysicalMeasurement();
    reading.CopyRawToSpectrum();
    std::vector<SpectrumData> spectra;
    // The reading has a cursor of its own, and the number of spectra counts its steps: a size of 3
    // gives three.
    for (reading.Begin(); spectra.size() < reading.GetSize(); reading++) {
        spectra.emplace_back(std::move(reading.LoadData()));
    }
    SetMeasurementResult(std::move(spectra));
}
OPERATION_BOUNDARY("RawHandle")

}  // namespace Corvane::DeviceDriver::Generic::Measurement
