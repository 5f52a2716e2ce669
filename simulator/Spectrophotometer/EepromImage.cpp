/*
 * Reads and rebuilds an EEPROM image by way of the table inside it. The table stores no lengths:
 * an item ends where the next entry's address points, which is why each section closes with an end
 * marker. `SetItem` and `RemoveItem` read all items into a list, change the list and let `LayOut`
 * write a new image with new checksums. `SetAddress` patches the bytes in place instead, so it can
 * leave a table that contradicts the content.
 */
#include "Spectrophotometer/EepromImage.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <stdexcept>

namespace Simulator {
namespace {

using Items = std::vector<EepromItem>;

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kEntrySize = 6;
constexpr std::uint16_t kBackupOffset = 1000;

// A range of ids and the part of the image that belongs to it. `limit` is the address just past
// that part.
struct Section {
    std::uint16_t firstId;
    std::uint16_t lastId;
    std::uint16_t endMarker;
    std::size_t address;
    std::size_t limit;
    bool summed;  ///< The item `firstId` holds the sum of all other words.

    bool Holds(std::uint16_t id) const { return id >= firstId && id <= lastId; }
};

constexpr Section kLog{10000, 10999, 1, EepromImage::kLogAddress, EepromImage::kBackupAddress, true};
constexpr Section kBackup{11000, 11999, 3, EepromImage::kBackupAddress, EepromImage::kTableAddress, true};
constexpr Section kCalibration{1000, 9999, 2, EepromImage::kCalibrationAddress, EepromImage::kSize, false};

template <typename Number>
Words BitsOf(const std::vector<Number>& values) {
    Words words(values.size());
    std::transform(values.begin(), values.end(), words.begin(),
                   [](Number value) { return std::bit_cast<std::uint32_t>(value); });
    return words;
}

/// Where the table's entries lie, but for the last, which only marks an end.
std::vector<std::size_t> EntriesOf(const Bytes& image) {
    // The second half of the header holds the length of the whole table in bytes, header included.
    const std::size_t end =
        EepromImage::kTableAddress + BigEndianAt(image, EepromImage::kTableAddress + 2, 2);
    std::vector<std::size_t> entries;
    // The strict comparison drops the last entry, because `ItemAt` needs one more entry behind
    // each item. Three entries make a table of 22 bytes: those at offsets 4 and 10 pass, the one
    // at 16 does not.
    for (std::size_t at = EepromImage::kTableAddress + kHeaderSize; at + kEntrySize < end; at += kEntrySize) {
        entries.push_back(at);
    }
    return entries;
}

// The first match counts if an id occurs twice.
std::size_t EntryOf(const Bytes& image, std::uint16_t id) {
    for (const std::size_t entry : EntriesOf(image)) {
        if (BigEndianAt(image, entry, 2) == id) {
            return entry;
        }
    }
    throw std::out_of_range("The table has no entry " + std::to_string(id));
}

EepromItem ItemAt(const Bytes& image, std::size_t entry) {
    EepromItem item{static_cast<std::uint16_t>(BigEndianAt(image, entry, 2))};
    const std::size_t end = BigEndianAt(image, entry + kEntrySize + 2, 4);
    // Bytes that do not fill a word are left out, and an item whose successor starts at or before
    // it comes out empty.
    for (std::size_t at = BigEndianAt(image, entry + 2, 4); at + 4 <= end; at += 4) {
        item.words.push_back(BigEndianAt(image, at, 4));
    }
    return item;
}

/// End markers come along as items, which no section holds.
Items ItemsOf(const Bytes& image) {
    Items items;
    for (const std::size_t entry : EntriesOf(image)) {
        items.push_back(ItemAt(image, entry));
    }
    return items;
}

// The sum wraps at 32 bits. It skips the checksum item, which would otherwise have to contain
// itself.
std::uint32_t ChecksumOf(const Items& items, const Section& section) {
    std::uint32_t sum = 0;
    for (const auto& [id, words] : items) {
        if (section.Holds(id) && id != section.firstId) {
            sum = std::accumulate(words.begin(), words.end(), sum);
        }
    }
    return sum;
}

void Put(Bytes& image, std::size_t address, std::size_t limit, const Bytes& content) {
    if (address + content.size() > limit) {
        throw std::out_of_range("The items do not fit into their part of the EEPROM");
    }
    std::copy(content.begin(), content.end(), &image.at(address));
}

// Items keep their order within a section. Those that no section holds, such as old end markers,
// drop out here, and fresh markers take their place. The table has 512 bytes, enough for 84
// entries, 3 of them markers.
EepromImage LayOut(const Items& items) {
    EepromImage image;
    Bytes entries;
    for (const Section& section : {kLog, kBackup, kCalibration}) {
        Bytes content;
        // Takes the address from the content so far, so it has to run before the item's words are
        // appended.
        const auto enter = [&](std::uint16_t id) {
            AppendBigEndian(entries, id, 2);
            AppendBigEndian(entries, section.address + content.size(), 4);
        };
        for (const auto& [id, words] : items) {
            if (section.Holds(id)) {
                enter(id);
                // The sum replaces whatever words the checksum item came with; only their number
                // survives.
                const bool isChecksum = section.summed && id == section.firstId;
                for (const std::uint32_t word : words) {
                    AppendBigEndian(content, isChecksum ? ChecksumOf(items, section) : word, 4);
                }
            }
        }
        enter(section.endMarker);
        Put(image.bytes, section.address, section.limit, content);
    }
    Bytes table{0, 1};  // version
    AppendBigEndian(table, kHeaderSize + entries.size(), 2);
    std::copy(entries.begin(), entries.end(), std::back_inserter(table));
    Put(image.bytes, EepromImage::kTableAddress, EepromImage::kCalibrationAddress, table);
    return image;
}

// 10010 also means its backup 11010, while 11010 means only itself.
bool IsMeant(const EepromItem& item, std::uint16_t id) {
    return item.id == id || (kLog.Holds(id) && item.id == id + kBackupOffset);
}

}  // namespace

Words Longs(const std::vector<std::int32_t>& values) {
    return BitsOf(values);
}

Words Floats(const std::vector<float>& values) {
    return BitsOf(values);
}

EepromImage EepromImage::FromFactory(const std::vector<EepromItem>& calibration) {
    Items items = calibration;
    // Number 0 is the checksum, which `LayOut` fills in. Each copy takes 10 × 4 + 2 × 512 = 1064
    // of its 2048 bytes.
    for (const int number : {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 20, 21}) {
        const bool isReading = number == 10 || number == 11;
        for (const Section& copy : {kLog, kBackup}) {
            items.push_back({static_cast<std::uint16_t>(copy.firstId + number), Words(isReading ? 128 : 1)});
        }
    }
    return LayOut(items);
}

Words EepromImage::Item(std::uint16_t id) const {
    return ItemAt(bytes, EntryOf(bytes, id)).words;
}

void EepromImage::SetItem(std::uint16_t id, const Words& words) {
    // Called only to throw on an unknown id. The image is assigned at the very end, so it also
    // stays as it was if the new items do not fit.
    EntryOf(bytes, id);
    Items items = ItemsOf(bytes);
    for (EepromItem& item : items) {
        if (IsMeant(item, id)) {
            item.words = words;
        }
    }
    *this = LayOut(items);
}

void EepromImage::RemoveItem(std::uint16_t id) {
    EntryOf(bytes, id);
    Items items = ItemsOf(bytes);
    std::erase_if(items, [id](const EepromItem& item) { return IsMeant(item, id); });
    *this = LayOut(items);
}

void EepromImage::SetAddress(std::uint16_t id, std::int32_t address) {
    Bytes field;
    AppendBigEndian(field, static_cast<std::uint32_t>(address), 4);
    // The address follows the two bytes of the id. The item listed before this one ends at the
    // same address, so its length changes as well.
    Put(bytes, EntryOf(bytes, id) + 2, bytes.size(), field);
}

bool EepromImage::LogIsIntact() const {
    // A checksum item of any length but one word counts as broken, and a missing one throws.
    return Item(kLog.firstId) == Words{ChecksumOf(ItemsOf(bytes), kLog)};
}

bool EepromImage::BackupIsIntact() const {
    return Item(kBackup.firstId) == Words{ChecksumOf(ItemsOf(bytes), kBackup)};
}

Bytes EepromImage::FactoryArea() const {
    return {&bytes.at(kTableAddress), bytes.data() + bytes.size()};
}

}  // namespace Simulator
