#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace Corvane::DeviceDriver::qx::LowLevel {

/// The bytes of one scan, handed out in whole records. What follows the last whole record is dropped.
class ScanRecords {
public:
    ScanRecords() = default;
    ScanRecords(std::vector<std::uint8_t> scan, std::size_t recordSize)
        : mScan(std::move(scan)), mRecordSize(recordSize) {}

    /// Copies as much of the oldest record as fits, and returns that size: 0 when none is left.
    std::size_t Take(std::span<std::uint8_t> buffer) {
        if (mScan.size() - mTaken < mRecordSize) {
            *this = {};
        }
        const auto record = std::span(mScan).subspan(mTaken, std::min(mRecordSize, buffer.size()));
        std::copy(record.begin(), record.end(), buffer.begin());
        mTaken += mRecordSize;
        return record.size();
    }

private:
    std::vector<std::uint8_t> mScan;
    std::size_t mRecordSize = 0;
    std::size_t mTaken = 0;
};

}  // namespace Corvane::DeviceDriver::qx::LowLevel
