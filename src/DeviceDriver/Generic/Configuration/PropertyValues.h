#pragma once

#include <cstddef>
#include <cstdint>

// Values and names of properties on which several layers have to agree.

namespace Corvane::DeviceDriver {

/// The `PhysicalFilter` of an instrument whose lamp has no ultraviolet.
inline constexpr std::int32_t kUvFilter = 130;

/// A larger `ReadingCount` counts as this many.
inline constexpr std::int32_t kMaxReadingCount = 256;

/// The length of a raw row, in a reading and in the usage log.
inline constexpr std::size_t kPixelCount = 128;

// Loading an empty container of such a name fills it with that whole set.
inline constexpr const char* kCalibrationData = "CalibrationData";
inline constexpr const char* kLogData = "LogData";
inline constexpr const char* kEATData = "EATData";
inline constexpr const char* kPhysicalConditions = "PhysicalConditions";

}  // namespace Corvane::DeviceDriver
