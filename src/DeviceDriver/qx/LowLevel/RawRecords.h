#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "DeviceDriver/Generic/Configuration/PropertyValues.h"
#include "DeviceDriver/qx/LowLevel/Protocol/PontaroProtocol.h"

namespace Corvane::DeviceDriver::qx::LowLevel {

/// A row of `kPixelCount` counts for each reading.
using RawRows = std::vector<std::vector<std::int32_t>>;

/// Turns each whole record into a row. With `specialDark` the records' last words measure a pedestal, whose
/// mean is taken off all of them. A count above the limit is a negative one that has wrapped. The two outer
/// words are no pixels, and take their neighbours' values.
RawRows DecodeRawRecords(std::span<const std::uint8_t> bytes, bool specialDark, std::int32_t rawValueLimit);

}  // namespace Corvane::DeviceDriver::qx::LowLevel
