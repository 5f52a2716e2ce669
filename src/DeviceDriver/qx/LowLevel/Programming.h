#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <utility>
#include <vector>

// What the triggers `CPLDVector` and `FirmwareDownload` act on, given as `Property::WithPayload(list)`. The
// driver never takes a trigger's number for such a list.

namespace Corvane::DeviceDriver::qx::LowLevel {

/// One step in programming the instrument's CPLD.
struct CPLDVectorTYPE {
    std::uint16_t verify = 0;  ///< Not 0: read back afterwards, and compare the bits of the mask.
    std::array<std::uint16_t, 3> command{};
    std::uint16_t expected = 0;
    std::uint16_t mask = 0;
    std::array<std::uint8_t, 8> furtherData{};  ///< Plays no part in programming.
    std::uint32_t delayMicroseconds = 0;        ///< The pause after this step.
};

using CPLDVectorList = std::vector<CPLDVectorTYPE>;

/// Blocks of bytes, each with its address.
using FirmwareList = std::list<std::pair<std::uint16_t, std::vector<std::uint8_t>>>;

}  // namespace Corvane::DeviceDriver::qx::LowLevel
