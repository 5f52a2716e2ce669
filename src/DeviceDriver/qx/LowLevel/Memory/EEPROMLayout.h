#pragma once

#include <cstdint>
#include <span>

namespace Corvane::DeviceDriver::qx::LowLevel {

inline constexpr std::uint32_t kEEPROMSize = 0x2000;

/// The whole EEPROM, indexed by address.
using EEPROMImage = std::span<const std::uint8_t, kEEPROMSize>;

/// A run of EEPROM bytes. Those that the allocation table gives may be negative or lie anywhere.
struct Extent {
    std::int64_t address = 0;
    std::int64_t size = 0;

    constexpr std::int64_t End() const { return address + size; }
    constexpr bool IsInsideEEPROM() const { return address >= 0 && size >= 0 && End() <= kEEPROMSize; }
    constexpr bool Overlaps(Extent other) const {
        return size > 0 && other.size > 0 && address < other.End() && other.address < End();
    }

    /// These bytes of an image. They must be inside it.
    template <typename Image>
    constexpr auto In(Image& image) const {
        return std::span(image).subspan(static_cast<std::size_t>(address), static_cast<std::size_t>(size));
    }
};

inline constexpr Extent kLogArea{0x0000, 0x0800};
inline constexpr Extent kLogBackupArea{0x0800, 0x0800};
inline constexpr Extent kTableArea{0x1000, 0x0200};
inline constexpr Extent kCalibrationArea{0x1200, 0x0E00};

/// The table lists the items of the log's backup copy under the log's ids plus this.
inline constexpr std::uint16_t kBackupIdOffset = 1000;

/// The ids of the table entries that close a section, and so give its last item a size.
enum EATSectionTYPE : std::uint16_t { EAT_LOG_END = 1, EAT_CALIBRATION_END = 2, EAT_LOG_COPY_END = 3 };

constexpr bool IsSectionEnd(std::uint16_t id) {
    return id == EAT_LOG_END || id == EAT_CALIBRATION_END || id == EAT_LOG_COPY_END;
}

}  // namespace Corvane::DeviceDriver::qx::LowLevel
