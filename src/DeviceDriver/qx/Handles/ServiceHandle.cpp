/*
 * Passes reads and writes of conditions straight to the low-level driver, which works on
 * containers, so SetCondition and GetCondition wrap their single id in a temporary one.
 * Calibrating does nothing and measuring is refused.
 */
#include "DeviceDriver/qx/Handles/ServiceHandle.h"

#include "DeviceDriver/Generic/Configuration/ConfigurationDataConverter.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Measurement {
namespace {

Properties ContainerOf(std::uint16_t id, const Property& value) {
    Properties container("TemporaryServiceContainer");
    container.SetProperty(id, value);
    return container;
}

}  // namespace

void ServiceHandle::TriggerMeasurement() try { throw DataException("Not supported!", Here("ServiceHandle")); }
OPERATION_BOUNDARY("ServiceHandle")

void ServiceHandle::SetCondition(std::uint16_t id, const Property& value) try {
    Properties container = ContainerOf(id, value);
    mLowLevelDriver->StoreData(container);
}
OPERATION_BOUNDARY("ServiceHandle")

void ServiceHandle::SetConditions(Properties conditions) try { mLowLevelDriver->StoreData(conditions); }
OPERATION_BOUNDARY("ServiceHandle")

Property ServiceHandle::GetCondition(std::uint16_t id) const try {
    // The default value puts the id, with its type, into the request; the answer is what LoadData
    // returns.
    Properties container = ContainerOf(id, qx::LowLevel::ConfigurationDataConverter::GetDefaultProperty(id));
    return mLowLevelDriver->LoadData(container).GetProperty(id);
}
OPERATION_BOUNDARY("ServiceHandle")

}  // namespace Corvane::DeviceDriver::Generic::Measurement
