/*
 * Gives a test one simulated instrument, opened on construction and closed on destruction, with
 * shortcuts to its block and header.
 */
#pragma once

#include <gmock/gmock.h>

#include "Bench/Bench.h"
#include "Colorimeter/Colorimeter.h"
#include "Common/VOR/Device/Open.h"

namespace Corvane::VOR {

/// A simulated instrument, open in a block of its own.
struct Rig {
    explicit Rig(int kind) : instrument(bench.Add<Simulator::Colorimeter>(kind)) {
        vorSetVendorProduct(QX_USB_VENDOR_ID, Simulator::Colorimeter::kProductId);
        Reopen();
    }
    ~Rig() { vorCloseCalibrator_M(block); }

    void Reopen() {
        vorCloseCalibrator_M(block);
        // Assigned in place, so the header reference stays valid.
        block = {};
        std::string version;
        EXPECT_EQ(vorOpenUSBCalibrator_M(block, version), VOR_SUCCESS);
    }

    // Must precede instrument, which is initialized from it.
    Simulator::Bench bench;
    Simulator::Colorimeter& instrument;
    CALDATA_BLOCK block;
    CalibratorHeader& header = block.gCalHeader;
};

}  // namespace Corvane::VOR
