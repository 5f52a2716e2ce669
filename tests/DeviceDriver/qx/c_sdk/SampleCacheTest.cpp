/*
 * Checks that a sample cache takes a set of spectra whole or not at all, and what its index does
 * at the edges, with one cache reassigned throughout so that each step starts from what the last
 * one left.
 */
#include <gmock/gmock.h>

#include "DeviceDriver/qx/c_sdk/Modes/SampleCache.h"
#include "DeviceDriver/qx/c_sdk/SDKError.h"
#include "Support/Expect.h"

namespace OrvixSDK {
namespace {

using Corvane::DeviceDriver::SpectrumData;
using Floats = std::vector<float>;

TEST(SampleCache, TakesWholeSpectraOrNothing) {
    SampleCache cache;
    cache = std::vector{SpectrumData(Floats(36, 0.5f)), SpectrumData(Floats(36, 0.25f))};
    ASSERT_EQ(cache.size(), 2U);

    // A spectrum cut short, or none at all, leaves the cache as it was.
    for (const SpectrumData& broken : {SpectrumData(Floats(35, 1.0f)), SpectrumData()}) {
        // The good spectrum comes first, so a cache that stored while it checked would already
        // have changed when it met the broken one.
        const std::vector<SpectrumData> readings{SpectrumData(Floats(36, 1.0f)), broken};
        EXPECT_FAILURE(cache = readings, DataException, "Data not valid");
        ASSERT_EQ(cache.size(), 2U);
        EXPECT_EQ(cache[1], Floats(36, 0.25f));
    }

    // Only the current set of a reading is taken.
    SpectrumData twoSets;
    twoSets.SetSize(2);
    twoSets.StoreData(Floats(36, 0.1f));
    // Moves on to the second set, which makes 0.2 the current one.
    twoSets++;
    twoSets.StoreData(Floats(36, 0.2f));
    cache = std::vector{twoSets};
    EXPECT_EQ(cache.size(), 1U);
    EXPECT_EQ(cache[-1], Floats(36, 0.2f));

    cache = std::vector<SpectrumData>();
    EXPECT_EQ(cache.size(), 0U);
    EXPECT_FAILURE(cache[-1], SDKError, "index 0 out of range");
    cache = Floats{1, 2, 3};
    EXPECT_EQ(cache[0], (Floats{1, 2, 3}));
    EXPECT_FAILURE(cache[1], SDKError, "index 1 out of range");
    // The index is reported as an unsigned 32-bit number: 2^32 - 2 = 4294967294.
    EXPECT_FAILURE(cache[-2], SDKError, "index 4294967294 out of range");
}

}  // namespace
}  // namespace OrvixSDK
