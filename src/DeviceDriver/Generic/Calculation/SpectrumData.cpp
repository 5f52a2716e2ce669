#include "DeviceDriver/Generic/Calculation/SpectrumData.h"

#include "DeviceDriver/Generic/Calculation/SensorData.h"
#include "Utilities/Exceptions/OperationBoundary.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

SpectrumData::SpectrumData(DataSet values, float integrationTime, std::int32_t gain) {
    Reset(std::move(values), integrationTime, gain);
}

SpectrumData& SpectrumData::operator=(const SensorData& reading) try {
    BasicData::operator=(reading);
    return *this;
}
OPERATION_BOUNDARY("SpectrumData")

}  // namespace Corvane::DeviceDriver::Generic::Calculation
