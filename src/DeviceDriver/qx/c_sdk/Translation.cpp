/*
 * Turns the texts of the C interface into driver numbers, and numbers back into texts, with two
 * constant tables and a switch. For measure modes the position in the table is the number, so one
 * array serves both directions; option keys are paired with their property id explicitly. What is
 * not found is thrown as an `SDKError`, but `IsDeviceDriverParameter` answers false instead, so a
 * caller can ask before it translates a key.
 */
#include "DeviceDriver/qx/c_sdk/Translation.h"

#include <algorithm>
#include <array>

#include "DeviceDriver/Generic/Configuration/PropertyId.h"
#include "DeviceDriver/qx/c_sdk/SDKError.h"
#include "Utilities/Tools/LexicalCast.h"

using Corvane::Here;
using Corvane::lexical_cast;
using Corvane::DeviceDriver::DeviceMessageType;
using Corvane::DeviceDriver::PropertyId;

namespace {

/// By `MeasureModeType`.
constexpr auto kModeNames =
    std::to_array<std::string_view>({QX_MODE_REFLECTANCE, QX_MODE_REFLECTANCE_SCAN, QX_MODE_EMISSION,
                                     QX_MODE_AMBIENT_LIGHT, QX_MODE_AMBIENT_LIGHT_SCAN});

struct DriverKey {
    std::string_view key;
    PropertyId id;
};

constexpr auto kDriverKeys = std::to_array<DriverKey>({
    {QX_KEY_SERIAL_NUMBER, PropertyId::SerialNumber},
    {QX_KEY_PHYSICAL_FILTER, PropertyId::PhysicalFilter},
    {QX_KEY_LAST_CALIBRATION_TIME, PropertyId::LastCalibrationTime},
    {QX_KEY_LAST_CALIBRATION_COUNTER, PropertyId::LastCalibrationCounter},
    {QX_KEY_ADAPTIVE_MODE, PropertyId::AdaptiveMode},
});

// Gives the end iterator for an unknown key, so the result has to be compared before it is
// dereferenced.
auto FindDriverKey(std::string_view key) {
    return std::ranges::find(kDriverKeys, key, &DriverKey::key);
}

}  // namespace

MeasureModeType TranslateMeasureMode(std::string_view name) try {
    const auto entry = std::ranges::find(kModeNames, name);
    if (entry == kModeNames.end()) {
        throw SDKError(QX_InvalidArgument, "No such measure interface " + std::string(name),
                       Here("", "TranslateMeasureMode(string2key)"));
    }
    // The offset is the mode: `QX_MODE_REFLECTANCE` gives 0 and `QX_MODE_AMBIENT_LIGHT_SCAN` gives
    // 4. Reordering the table would change the numbers.
    return static_cast<MeasureModeType>(entry - kModeNames.begin());
}
OPERATION_BOUNDARY("", "TranslateMeasureMode(string2key)")

std::string TranslateMeasureMode(MeasureModeType mode) try {
    // Unsigned, so that a negative value becomes a huge one and the single comparison below
    // refuses it along with 5 and above.
    const auto number = static_cast<std::uint32_t>(mode);
    if (number >= kModeNames.size()) {
        throw SDKError(QX_InvalidArgument, "Unknown measure mode " + lexical_cast<std::string>(mode),
                       Here("", "TranslateMeasureMode(key2string)"));
    }
    return std::string(kModeNames[number]);
}
OPERATION_BOUNDARY("", "TranslateMeasureMode(key2string)")

bool IsDeviceDriverParameter(std::string_view key) {
    return FindDriverKey(key) != kDriverKeys.end();
}

std::uint16_t TranslateKey(std::string_view key) try {
    if (!IsDeviceDriverParameter(key)) {
        throw SDKError(QX_InvalidArgument, "unknown key " + std::string(key), Here(""));
    }
    // The check above rules out the end iterator, which must not be dereferenced.
    return FindDriverKey(key)->id;
}
OPERATION_BOUNDARY("")

QX_DeviceMessage TranslateDeviceMessage(std::uint16_t code) try {
    switch (code) {
    case DeviceMessageType::DeviceDisconnected:
        return QX_DisconnectedMessage;
    case DeviceMessageType::ButtonPressed:
        return QX_KeyPressedMessage;
    default:
        throw SDKError(QX_InvalidArgument, "Unknown device message " + lexical_cast<std::string>(code),
                       Here(""));
    }
}
OPERATION_BOUNDARY("")
