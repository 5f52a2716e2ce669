/*
 * Couples a simulated colorimeter with a calibration block for tests of the open and close calls.
 * The constructor adds the instrument and sets the USB ids, opening works on the rig's own block,
 * and the destructor closes that block.
 */
#pragma once

#include <gmock/gmock.h>

#include "Bench/Bench.h"
#include "Colorimeter/Colorimeter.h"
#include "Common/VOR/Device/Open.h"

namespace Corvane::VOR {

/// A simulated instrument, and a block of its own that is still closed.
struct ClosedRig {
    explicit ClosedRig(int kind, const std::string& firmware = {})
        : instrument(bench.Add<Simulator::Colorimeter>(kind, firmware)) {
        vorSetVendorProduct(QX_USB_VENDOR_ID, Simulator::Colorimeter::kProductId);
    }
    ~ClosedRig() { vorCloseCalibrator_M(block); }

    Result Open() { return vorOpenUSBCalibrator_M(block, version); }

    void Reopen() {
        vorCloseCalibrator_M(block);
        block = {};
        EXPECT_EQ(Open(), VOR_SUCCESS);
    }

    // Has to come before the instrument, whose initialiser uses it.
    Simulator::Bench bench;
    Simulator::Colorimeter& instrument;
    CALDATA_BLOCK block;
    // Stays bound when Reopen assigns a new block.
    CalibratorHeader& header = block.gCalHeader;
    std::string version;
};

/// The same, open.
struct Rig : ClosedRig {
    explicit Rig(int kind, const std::string& firmware = {}) : ClosedRig(kind, firmware) { Reopen(); }
};

}  // namespace Corvane::VOR
