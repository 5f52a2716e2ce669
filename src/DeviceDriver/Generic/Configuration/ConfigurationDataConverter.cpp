#include "DeviceDriver/Generic/Configuration/ConfigurationDataConverter.h"

#include <algorithm>
#include <array>

#include "DeviceDriver/Generic/Configuration/PropertyValues.h"
#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Tools/LexicalCast.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

enum class Category { Calibration, Log, Misc, Measure, Reset, CPLD, FirmwareDownload, ModeCondition, Other };

struct Entry {
    std::uint16_t id;
    Category category = Category::Other;
    ConfigData_Type type = ConfigData_Type::Undefined;
    std::size_t vectorLength = 2;  ///< Of the default only: stored bytes bring their own length.
};

using enum ConfigData_Type;

constexpr auto kCatalogue = std::to_array<Entry>({
    {PropertyId::LinearizationLowGain, Category::Calibration, FloatVector},
    {PropertyId::LinearizationHighGain, Category::Calibration, FloatVector},
    {PropertyId::MatrixStartPixels, Category::Calibration, LongVector},
    {PropertyId::MatrixPixelCounts, Category::Calibration, LongVector},
    {PropertyId::MatrixCoefficients, Category::Calibration, FloatVector},
    {PropertyId::ReferenceWhite, Category::Calibration, FloatVector},
    {PropertyId::EmissionCalibration, Category::Calibration, FloatVector},
    {PropertyId::AmbientLightCorrection, Category::Calibration, FloatVector},
    {PropertyId::TargetRawLevel, Category::Calibration, Long},
    {PropertyId::DarkLimitOffset, Category::Calibration, Long},
    {PropertyId::SaturationLevelLowGain, Category::Calibration, Long},
    {PropertyId::SaturationLevelHighGain, Category::Calibration, Long},
    {PropertyId::SerialNumber, Category::Calibration, Long},
    {PropertyId::CalibrationItem1212, Category::Calibration, Long},
    {PropertyId::HighGainFactor, Category::Calibration, Float},
    {PropertyId::SaveIntegrationTime, Category::Calibration, Float},
    {PropertyId::MaxIntegrationTime, Category::Calibration, Float},
    {PropertyId::CalibrationItem3001, Category::Calibration, Long},
    {PropertyId::CalibrationItem3002, Category::Calibration, Long},
    {PropertyId::CalibrationItem3007, Category::Calibration, Long},
    {PropertyId::CalibrationItem3008, Category::Calibration, Long},
    {PropertyId::CalibrationItem3009, Category::Calibration, LongVector},
    {PropertyId::FeatureFlags, Category::Calibration, Long},
    {PropertyId::CalibrationItem3011, Category::Calibration, Long},
    {PropertyId::PhysicalFilter, Category::Calibration, Long},
    {PropertyId::CalibrationItem3013, Category::Calibration, Long},
    {PropertyId::CalibrationItem3014, Category::Calibration, Float},
    {PropertyId::CalibrationItem4000, Category::Calibration, Long},
    {PropertyId::LampOff, Category::Measure, Long},
    {PropertyId::ExtraTime, Category::Measure, Float},
    {PropertyId::Gain, Category::Measure, Long},
    {PropertyId::SkipDarkMeasurement, Category::Measure, Long},
    {PropertyId::ScanMode, Category::Measure, Long},
    {PropertyId::IntegrationTime, Category::Measure, Float},
    {PropertyId::ReadingCount, Category::Measure, Long},
    {PropertyId::MeasureItem2021, Category::Measure, Long},
    {PropertyId::PowerState, Category::Misc, Long},
    {PropertyId::MiscItem2006, Category::Misc, Long},
    {PropertyId::DeviceVariant, Category::Misc, Long},
    {PropertyId::DeviceRevision, Category::Misc, Long},
    {PropertyId::ScanTargetFactor, Category::Misc, Float},
    {PropertyId::ScanMinIntegrationTime, Category::Misc, Float},
    {PropertyId::RawValueLimit, Category::Misc, Long},
    {PropertyId::LogChecksum, Category::Log, Long},
    {PropertyId::LastIntegrationTime, Category::Log, Float},
    {PropertyId::LampOnMeasurementCount, Category::Log, Long},
    {PropertyId::LogItem10003, Category::Log, Long},
    {PropertyId::LampOnTime, Category::Log, Float},
    {PropertyId::LampOffMeasurementCount, Category::Log, Long},
    {PropertyId::LastCalibrationDarkRaw, Category::Log, LongVector, kPixelCount},
    {PropertyId::LastCalibrationWhiteRaw, Category::Log, LongVector, kPixelCount},
    {PropertyId::LastCalibrationGain, Category::Log, Long},
    {PropertyId::LastCalibrationIntegrationTime, Category::Log, Float},
    {PropertyId::LastCalibrationTime, Category::Log, Long},
    {PropertyId::LastCalibrationCounter, Category::Log, Long},
    {PropertyId::DeviceReset, Category::Reset, Long},
    {PropertyId::CPLDVector, Category::CPLD, Long},
    {PropertyId::FirmwareDownload, Category::FirmwareDownload, Undefined},
    {PropertyId::EEPROMWriteThrough, Category::Other, Long},
    {PropertyId::LogDump, Category::Other, Long},
    {PropertyId::ConditionItem2005, Category::Other, Long},
    {PropertyId::AdaptiveMode, Category::ModeCondition, Long},
    {PropertyId::SimulatedDark, Category::ModeCondition, Long},
    {PropertyId::AllowLogDump, Category::ModeCondition, Long},
    {PropertyId::CorrecturSpectrum, Category::ModeCondition, FloatVector},
});

Entry Lookup(std::uint16_t id) {
    const auto* entry =
        std::find_if(kCatalogue.begin(), kCatalogue.end(), [id](const Entry& e) { return e.id == id; });
    return entry != kCatalogue.end() ? *entry : Entry{id};
}

}  // namespace

bool ConfigurationDataConverter::IsCalibrationParameter(std::uint16_t id) {
    return Lookup(id).category == Category::Calibration;
}

bool ConfigurationDataConverter::IsLogParameter(std::uint16_t id) {
    return Lookup(id).category == Category::Log;
}

bool ConfigurationDataConverter::IsMiscParameter(std::uint16_t id) {
    return Lookup(id).category == Category::Misc;
}

bool ConfigurationDataConverter::IsMeasureParameter(std::uint16_t id) {
    return Lookup(id).category == Category::Measure;
}

bool ConfigurationDataConverter::IsResetParameter(std::uint16_t id) {
    return Lookup(id).category == Category::Reset;
}

bool ConfigurationDataConverter::IsCPLDParameter(std::uint16_t id) {
    return Lookup(id).category == Category::CPLD;
}

bool ConfigurationDataConverter::IsFirmwareDownloadParameter(std::uint16_t id) {
    return Lookup(id).category == Category::FirmwareDownload;
}

bool ConfigurationDataConverter::IsModeDependent(std::uint16_t id) {
    return Lookup(id).category == Category::ModeCondition || IsMeasureParameter(id);
}

Property ConfigurationDataConverter::GetDefaultProperty(std::uint16_t id) try {
    const Entry entry = Lookup(id);
    switch (entry.type) {
    case Long:
        return 0;
    case Float:
        return 0.0f;
    case LongVector:
        return std::vector<std::int32_t>(entry.vectorLength);
    case FloatVector:
        return std::vector<float>(entry.vectorLength);
    case Undefined:
        break;
    }
    throw DataException("invalid property id " + lexical_cast<std::string>(id),
                        Here("ConfigurationDataConverter", "GetDataType"));
}
OPERATION_BOUNDARY("ConfigurationDataConverter", "GetDataType")

}  // namespace Corvane::DeviceDriver::qx::LowLevel
