#include "DeviceDriver/qx/LowLevel/RawRecords.h"

#include "DeviceDriver/Generic/Configuration/EndianConversion.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

constexpr std::int32_t kWordRange = 0x10000;

std::int32_t Word(std::span<const std::uint8_t> bytes, std::size_t index) {
    return EndianConversion::ByteArrayToShort(bytes.subspan(2 * index));
}

std::int32_t MeanPedestal(std::span<const std::uint8_t> bytes, std::size_t recordCount) {
    std::uint64_t sum = 0;
    for (std::size_t record = 1; record <= recordCount; ++record) {
        sum += Word(bytes, record * kPixelCount - 1);
    }
    return recordCount == 0 ? 0 : static_cast<std::int32_t>(sum / recordCount);
}

std::vector<std::int32_t> DecodeRecord(std::span<const std::uint8_t> record, std::int32_t pedestal,
                                       std::int32_t limit) {
    std::vector<std::int32_t> row(kPixelCount);
    for (std::size_t pixel = 0; pixel < kPixelCount; ++pixel) {
        const std::int32_t count = Word(record, pixel) - pedestal;
        row[pixel] = count > limit ? count - kWordRange : count;
    }
    row.front() = row[1];
    row.back() = row[kPixelCount - 2];
    return row;
}

}  // namespace

RawRows DecodeRawRecords(std::span<const std::uint8_t> bytes, bool specialDark, std::int32_t rawValueLimit) {
    const std::size_t recordCount = bytes.size() / kBytesPerReading;
    const std::int32_t pedestal = specialDark ? MeanPedestal(bytes, recordCount) : 0;
    RawRows rows;
    rows.reserve(recordCount);
    for (std::size_t record = 0; record < recordCount; ++record) {
        rows.push_back(DecodeRecord(bytes.subspan(record * kBytesPerReading), pedestal, rawValueLimit));
    }
    return rows;
}

}  // namespace Corvane::DeviceDriver::qx::LowLevel
