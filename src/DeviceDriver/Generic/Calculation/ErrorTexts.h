#pragma once

// The messages that several classes of the calculation throw. Hosts see them, so the spelling has to stay.
namespace Corvane::DeviceDriver::Generic::Calculation::ErrorTexts {

inline constexpr const char* kDifferentSize = "Unable to calculate (different vector size)";
inline constexpr const char* kNoWhiteCorrection = "Unable to calculate white correction";
inline constexpr const char* kInvalidResult = "Data is not valid";
inline constexpr const char* kSaturated = "Sensor is saturated";

}  // namespace Corvane::DeviceDriver::Generic::Calculation::ErrorTexts
