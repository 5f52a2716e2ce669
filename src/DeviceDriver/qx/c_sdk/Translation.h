#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "DeviceDriver/qx/Orvix.h"
#include "qxC/qx_c_sdk.h"

// Between the texts of a host and the numbers of the driver. What has no translation is `QX_InvalidArgument`.

/// Both instruments number their modes like this. Only the first five have a name.
using MeasureModeType = Corvane::DeviceDriver::qx::Orvix::MeasureModeType;

MeasureModeType TranslateMeasureMode(std::string_view name);
std::string TranslateMeasureMode(MeasureModeType mode);

/// Whether the key stands for a property of the driver.
bool IsDeviceDriverParameter(std::string_view key);
std::uint16_t TranslateKey(std::string_view key);

QX_DeviceMessage TranslateDeviceMessage(std::uint16_t code);

inline constexpr std::string_view kYes = "yes";

inline std::string YesOrNo(bool state) {
    return std::string(state ? kYes : "no");
}
