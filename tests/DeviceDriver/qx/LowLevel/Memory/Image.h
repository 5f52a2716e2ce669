/*
 * Holds 8192 bytes as a test's own picture of an EEPROM, with big-endian access to its words, the
 * checksum of a log copy and the table of entries at 0x1000. Nothing is cached: the table methods
 * look an entry up in the bytes on each call, so raw writes and table edits can be mixed in any
 * order. The conversion to EEPROMImage hands the result to the code under test.
 */
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "DeviceDriver/qx/LowLevel/Memory/EEPROMLayout.h"

namespace Testing {

/// An EEPROM's bytes, for tests to inspect and damage without the help of the code under test.
class Image {
public:
    struct Entry {
        std::uint16_t id = 0;
        std::int32_t address = 0;
    };
    using Table = std::vector<Entry>;

    static constexpr std::size_t kFirstCopy = 0x0000;
    static constexpr std::size_t kBackup = 0x0800;
    static constexpr std::size_t kTable = 0x1000;
    static constexpr std::size_t kLogSize = 1064;

    /// Erased.
    Image() = default;
    explicit Image(std::span<const std::uint8_t> contents) : bytes(contents.begin(), contents.end()) {}

    operator Corvane::DeviceDriver::qx::LowLevel::EEPROMImage() const {
        return Corvane::DeviceDriver::qx::LowLevel::EEPROMImage(bytes);
    }

    std::uint32_t Get(std::size_t address, std::size_t width = 4) const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            // Big-endian: 0x12 followed by 0x34 gives 0x1234. Reading past the end throws
            // out_of_range.
            value = value << 8 | bytes.at(address + i);
        }
        return value;
    }

    void Put(std::size_t address, std::uint32_t value, std::size_t width = 4) {
        // Runs from the last byte to the first, so the low byte of value lands at the highest
        // address. Bits above width are dropped.
        for (std::size_t i = width; i-- > 0; value >>= 8) {
            bytes.at(address + i) = static_cast<std::uint8_t>(value);
        }
    }

    std::vector<std::uint8_t> Slice(std::size_t address, std::size_t size) const {
        return {bytes.data() + address, bytes.data() + address + size};
    }

    /// Gives the log copy at this address a right checksum.
    void Seal(std::size_t copy, std::size_t size = kLogSize) {
        // The checksum word at offset 0 is left out of its own sum, which wraps modulo 2^32.
        std::uint32_t sum = 0;
        for (std::size_t offset = 4; offset < size; offset += 4) {
            sum += Get(copy + offset);
        }
        Put(copy, sum);
    }

    Table GetTable() const {
        Table table;
        // The length counts the 4-byte header too: 55 entries give 4 + 55 * 6 = 334.
        for (std::size_t at = kTable + 4; at < kTable + Get(kTable + 2, 2); at += 6) {
            table.push_back({static_cast<std::uint16_t>(Get(at, 2)), static_cast<std::int32_t>(Get(at + 2))});
        }
        return table;
    }

    void SetTable(const Table& table) {
        Put(kTable, 1, 2);
        Put(kTable + 2, static_cast<std::uint32_t>(4 + 6 * table.size()), 2);
        for (std::size_t i = 0; i < table.size(); ++i) {
            Put(kTable + 4 + 6 * i, table[i].id, 2);
            Put(kTable + 6 + 6 * i, table[i].address);
        }
    }

    std::int32_t AddressOf(std::uint16_t id) const { return Get(EntryOf(id) + 2); }
    // An item ends where the next entry's item begins, so the order of the entries matters.
    std::int32_t SizeOf(std::uint16_t id) const { return Get(EntryOf(id) + 8) - Get(EntryOf(id) + 2); }

    /// Changes this entry alone, and with it the size of the item before.
    void Move(std::uint16_t id, std::int32_t address) { Put(EntryOf(id) + 2, address); }

    /// Moves the entries after this one, up to the end of its section, but none of their bytes.
    void Resize(std::uint16_t id, std::int32_t size) {
        const std::int32_t growth = size - SizeOf(id);
        std::size_t entry = EntryOf(id);
        // The end marker, whose id is 3 or less, is moved as well before the loop stops.
        do {
            entry += 6;
            Put(entry + 2, Get(entry + 2) + growth);
        } while (Get(entry, 2) > 3);
    }

    void Remove(std::uint16_t id) {
        Table table = GetTable();
        std::erase_if(table, [id](const Entry& entry) { return entry.id == id; });
        // Shortens the length, but the old bytes of the last entry stay behind it.
        SetTable(table);
    }

    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(8192, 0xFF);

private:
    std::size_t EntryOf(std::uint16_t id) const {
        std::size_t at = kTable + 4;
        // Not limited by the table's length, so the id must be present.
        while (Get(at, 2) != id) {
            at += 6;
        }
        return at;
    }
};

}  // namespace Testing
