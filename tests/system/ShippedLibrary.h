#pragma once

#include <array>
#include <string>

#include "Support/Ciede2000.h"
#include "Support/MockKernel.h"
#include "Support/SdkFixture.h"

// For tests of the library as it ships: linked as a shared library, on the real clock, with simulated
// instruments behind real libusb. The helpers of SdkFixture.h work here as well.

namespace Testing {

/// Whatever a test opens is closed before its instruments go.
class ShippedLibrary : public testing::Test {
protected:
    void TearDown() override { ResetLibrary(); }

    MockKernel mKernel;
};

/// Each value within that share of the truth's.
testing::Matcher<const Floats&> NearShare(const std::array<double, 3>& truth, double share);

}  // namespace Testing
