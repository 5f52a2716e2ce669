#pragma once

#include <cstdint>

namespace Corvane::DeviceDriver::qx::LowLevel {

// In a namespace of their own, the ids are spelt `PropertyId::Gain` and yet convert to the plain numbers that
// containers, the EEPROM and hosts use.
namespace PropertyIds {

enum PropertyId : std::uint16_t {
    // Factory calibration. Nothing reads the items that are known only by number.
    LinearizationLowGain = 1000,     ///< Polynomial, constant term first.
    LinearizationHighGain = 1001,    ///< The same for gain 0.
    MatrixStartPixels = 1002,        ///< First sensor pixel of each band.
    MatrixPixelCounts = 1003,        ///< Number of sensor pixels of each band.
    MatrixCoefficients = 1004,       ///< The bands' pixel weights, back to back.
    ReferenceWhite = 1100,           ///< Reflectance of the calibration tile, by band.
    EmissionCalibration = 1101,      ///< Factors for emission and ambient light, by band.
    AmbientLightCorrection = 1102,   ///< Further factors for ambient light, by band.
    TargetRawLevel = 1204,           ///< The raw level that integration-time control aims at.
    DarkLimitOffset = 1205,          ///< Added to the limit of a valid dark reading.
    SaturationLevelLowGain = 1207,   ///< Raw level.
    SaturationLevelHighGain = 1208,  ///< Raw level.
    SerialNumber = 1211,
    CalibrationItem1212 = 1212,
    HighGainFactor = 1213,       ///< Divides emission and ambient light taken at gain 0.
    SaveIntegrationTime = 1221,  ///< The shortest safe time, in seconds.
    MaxIntegrationTime = 1222,   ///< Seconds.
    CalibrationItem3001 = 3001,
    CalibrationItem3002 = 3002,
    CalibrationItem3007 = 3007,
    CalibrationItem3008 = 3008,
    CalibrationItem3009 = 3009,
    FeatureFlags = 3010,  ///< A bit of 0x6000: ambient light can be measured.
    CalibrationItem3011 = 3011,
    PhysicalFilter = 3012,  ///< See `kUvFilter`.
    CalibrationItem3013 = 3013,
    CalibrationItem3014 = 3014,
    CalibrationItem4000 = 4000,

    // Measure parameters, in the instrument's RAM.
    LampOff = 2000,              ///< 1 for dark, emission and ambient-light readings.
    ExtraTime = 2001,            ///< Seconds.
    Gain = 2002,                 ///< 0 is high gain, 1 low gain.
    SkipDarkMeasurement = 2003,  ///< Not 0: no dark reading before a reflectance.
    ScanMode = 2008,             ///< 1 for a scan, 0 for a spot.
    IntegrationTime = 2009,      ///< Seconds for one reading.
    ReadingCount = 2010,         ///< Readings for one measurement.
    MeasureItem2021 = 2021,      ///< Read from the instrument, never sent.

    // Device information.
    PowerState = 2004,  ///< 8: high power is not available yet.
    MiscItem2006 = 2006,
    DeviceVariant = 2012,           ///< 2 is the monitor model, which has no reflectance modes.
    DeviceRevision = 2013,          ///< 300 or less is the older hardware.
    ScanTargetFactor = 2016,        ///< Share of the target level that a scan aims at.
    ScanMinIntegrationTime = 2017,  ///< Seconds.
    RawValueLimit = 2020,           ///< Raw values above it are negative, less 65536.

    // Usage log. "Last calibration" means the last one for spot reflectance.
    LogChecksum = 10000,          ///< Wrapping sum of all words of the other items.
    LastIntegrationTime = 10001,  ///< Of the last lamp-on measurement, in seconds.
    LampOnMeasurementCount = 10002,
    LogItem10003 = 10003,
    LampOnTime = 10004,  ///< Seconds in all.
    LampOffMeasurementCount = 10005,
    LastCalibrationDarkRaw = 10010,
    LastCalibrationWhiteRaw = 10011,
    LastCalibrationGain = 10012,
    LastCalibrationIntegrationTime = 10013,  ///< Seconds.
    LastCalibrationTime = 10020,             ///< Seconds since the epoch.
    LastCalibrationCounter = 10021,          ///< LampOnMeasurementCount at that time.

    // Triggers.
    DeviceReset = 2007,          ///< The value is the reset code.
    CPLDVector = 20000,          ///< Programs the CPLD from the value's payload.
    FirmwareDownload = 20003,    ///< Downloads the firmware in the value's payload.
    EEPROMWriteThrough = 20001,  ///< 1 writes the usage log through to the EEPROM.
    LogDump = 20002,             ///< 1 writes the usage log to the EEPROM.

    // Conditions that only the driver knows.
    ConditionItem2005 = 2005,
    AdaptiveMode = 2011,       ///< Automatic integration time and gain.
    SimulatedDark = 2014,      ///< A lamp-off spot reads as zeros, without the instrument.
    AllowLogDump = 2015,       ///< 1: a measurement may write a due log back.
    CorrecturSpectrum = 7014,  ///< Multiplies measured spectra, by band.
    ScanReadingCount = 9189,   ///< Above 0: the number of readings of a scan.
};

}  // namespace PropertyIds

using PropertyIds::PropertyId;

}  // namespace Corvane::DeviceDriver::qx::LowLevel

namespace Corvane::DeviceDriver {
using qx::LowLevel::PropertyId;
}  // namespace Corvane::DeviceDriver
