#pragma once

#include "Spectrophotometer/Wire.h"

namespace Simulator {

/// The elements of an item, as bit patterns.
using Words = std::vector<std::uint32_t>;

Words Longs(const std::vector<std::int32_t>& values);
Words Floats(const std::vector<float>& values);

struct EepromItem {
    std::uint16_t id = 0;
    Words words;
};

/// A spectrophotometer's EEPROM: the log at 0x0000, its backup at 0x0800 under ids that are higher by 1000,
/// the table at 0x1000, and the calibration at 0x1200.
///
/// The bytes may be anything. The operations go by the table that they find there, and throw
/// `std::out_of_range` when it lacks the id or leads nowhere.
struct EepromImage {
    static constexpr std::size_t kSize = 8192;
    static constexpr std::size_t kLogAddress = 0x0000;
    static constexpr std::size_t kBackupAddress = 0x0800;
    static constexpr std::size_t kTableAddress = 0x1000;
    static constexpr std::size_t kCalibrationAddress = 0x1200;

    /// Erased, unless given.
    Bytes bytes = Bytes(kSize, 0xFF);

    /// With that calibration, and a log of zeros.
    static EepromImage FromFactory(const std::vector<EepromItem>& calibration);

    Words Item(std::uint16_t id) const;

    /// Gives an item any other length and content, or drops it. The image is laid out anew, with valid
    /// checksums. The id of a log item changes both copies, that of a backup item only the backup.
    void SetItem(std::uint16_t id, const Words& words);
    void RemoveItem(std::uint16_t id);

    /// Changes the table's entry and nothing else.
    void SetAddress(std::uint16_t id, std::int32_t address);

    /// Whether the copy's checksum holds.
    bool LogIsIntact() const;
    bool BackupIsIntact() const;

    /// The table and the calibration, which nothing may ever change.
    Bytes FactoryArea() const;

    bool operator==(const EepromImage&) const = default;
};

}  // namespace Simulator
