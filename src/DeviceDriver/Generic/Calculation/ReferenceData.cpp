#include "DeviceDriver/Generic/Calculation/ReferenceData.h"

#include "Utilities/Exceptions/OperationBoundary.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

ReferenceData& ReferenceData::operator=(const SensorData& reading) try {
    BasicData::operator=(reading);
    return *this;
}
OPERATION_BOUNDARY("ReferenceData")

}  // namespace Corvane::DeviceDriver::Generic::Calculation
