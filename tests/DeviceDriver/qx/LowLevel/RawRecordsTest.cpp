/*
 * Feeds DecodeRawRecords hand-built records of 128 big-endian words and checks the rows that come
 * out, with and without the pedestal taken off.
 */
#include <gmock/gmock.h>

#include "DeviceDriver/qx/LowLevel/RawRecords.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

using testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

void SetWord(Bytes& bytes, std::size_t record, std::size_t word, unsigned value) {
    bytes[256 * record + 2 * word] = static_cast<std::uint8_t>(value >> 8);
    bytes[256 * record + 2 * word + 1] = static_cast<std::uint8_t>(value);
}

TEST(DecodeRawRecords, FoldsCountsAboveTheLimitAndRepeatsTheOuterPixels) {
    // 600 bytes hold two whole records of 256, and the last 88 bytes yield no row.
    Bytes bytes(600);
    SetWord(bytes, 1, 0, 9);
    SetWord(bytes, 1, 1, 0x0102);
    SetWord(bytes, 1, 2, 65000);
    SetWord(bytes, 1, 3, 65001);
    SetWord(bytes, 1, 126, 7);
    SetWord(bytes, 1, 127, 500);
    const RawRows rows = DecodeRawRecords(bytes, false, 65000);

    // 65001 is above the limit and becomes 65001 - 65536 = -535. Pixels 0 and 127 take 258 and 7
    // from their neighbours.
    std::vector<std::int32_t> expected{258, 258, 65000, -535};
    expected.resize(126);
    expected.resize(128, 7);
    EXPECT_THAT(rows, ElementsAre(std::vector<std::int32_t>(128), expected));
}

TEST(DecodeRawRecords, TakesOffTheTruncatedMeanPedestalBeforeFolding) {
    Bytes bytes(3 * 256);
    // The mean of 100, 102 and 103 is cut to 101, so 65100 becomes 64999 and escapes folding.
    SetWord(bytes, 0, 127, 100);
    SetWord(bytes, 1, 127, 102);
    SetWord(bytes, 2, 127, 103);
    SetWord(bytes, 0, 5, 65100);
    SetWord(bytes, 2, 5, 10);
    const RawRows rows = DecodeRawRecords(bytes, true, 65000);

    EXPECT_EQ(rows.at(0).at(5), 64999);
    EXPECT_EQ(rows.at(2).at(5), -91);
    EXPECT_TRUE(DecodeRawRecords(Bytes(255), true, 65000).empty());
}

}  // namespace
}  // namespace Corvane::DeviceDriver::qx::LowLevel
