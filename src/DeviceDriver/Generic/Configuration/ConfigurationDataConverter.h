#pragma once

#include "DeviceDriver/Generic/Configuration/Property.h"
#include "DeviceDriver/Generic/Configuration/PropertyId.h"

namespace Corvane::DeviceDriver::qx::LowLevel {

/// The catalogue of property ids: where each is kept, and of which type it is. No id has two categories.
class ConfigurationDataConverter {
public:
    ConfigurationDataConverter() = delete;

    /// In the EEPROM's factory calibration.
    static bool IsCalibrationParameter(std::uint16_t id);
    /// In the EEPROM's usage log.
    static bool IsLogParameter(std::uint16_t id);
    /// Read-only device information.
    static bool IsMiscParameter(std::uint16_t id);
    /// In the instrument's RAM.
    static bool IsMeasureParameter(std::uint16_t id);

    // Triggers, which act when they are stored.
    static bool IsResetParameter(std::uint16_t id);
    static bool IsCPLDParameter(std::uint16_t id);
    static bool IsFirmwareDownloadParameter(std::uint16_t id);

    /// Whether each measure mode holds a value of its own.
    static bool IsModeDependent(std::uint16_t id);

    /// A zero of the id's type, ready to take stored bytes. Throws `DataException` for an id without a type.
    static Property GetDefaultProperty(std::uint16_t id);
};

}  // namespace Corvane::DeviceDriver::qx::LowLevel
