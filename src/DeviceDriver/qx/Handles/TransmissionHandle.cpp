/*
 * Relates a sample's reading to a reference: Calibrate leaves the dark to EmissionHandle or gives
 * mCalculation a new reference, and TriggerMeasurement calculates under the name that Whoami
 * returns.
 */
#include "DeviceDriver/qx/Handles/TransmissionHandle.h"

#include "Utilities/Exceptions/OperationBoundary.h"

namespace Corvane::DeviceDriver::Generic::Measurement {

void TransmissionHandle::Calibrate(bool dark) try {
    if (dark) {
        EmissionHandle::Calibrate(dark);
    } else {
        SensorData reference = InternalMeasurement();
        mCalculation.Reference(reference);
    }
}
OPERATION_BOUNDARY("TransmissionHandle")

void TransmissionHandle::TriggerMeasurement() try {
    SetMeasurementResult(Calculate(TriggerPhysicalMeasurement(), Whoami()));
}
OPERATION_BOUNDARY("TransmissionHandle")

}  // namespace Corvane::DeviceDriver::Generic::Measurement
