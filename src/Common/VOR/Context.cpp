/*
 * Holds the one block that the operations without `_M` share, and the checks that operations run
 * before they touch an instrument. The checks read only the status and the kind in the block's
 * header. The two functions that begin a measurement clear the previous readings after the checks,
 * so a refused call leaves those readings in place.
 */
#include "Common/VOR/Context.h"

#include <type_traits>

namespace Corvane::VOR {

CALDATA_BLOCK& allocatedBlock() {
    static_assert(std::is_trivially_destructible_v<CALDATA_BLOCK>);
    // Initialised at compile time, so it is ready before any dynamic initialiser runs; the
    // assertion stops the build if a member gains a destructor.
    static constinit CALDATA_BLOCK block;
    return block;
}

Result RequireOpen(const CALDATA_BLOCK& calData) {
    return calData.gCalHeader.gCommStatus == statusOPEN ? VOR_SUCCESS : VORERR_NOT_OPEN;
}

Result RequireKind(const CALDATA_BLOCK& calData, KindSet kinds) {
    return kinds.Contains(calData.gCalHeader.gCalType) ? VOR_SUCCESS : VORERR_NOT_SUPPORTED;
}

Result RequireOpenKind(const CALDATA_BLOCK& calData, KindSet kinds) {
    // A closed block still holds the kind of its last instrument, so the kind alone would let it
    // pass.
    VOR_TRY(RequireOpen(calData));
    return RequireKind(calData, kinds);
}

Result BeginMeasurement(CALDATA_BLOCK& calData, KindSet kinds) {
    VOR_TRY(RequireOpenKind(calData, kinds));
    TarvoResetCalHeaderMeasData_M(calData);
    return VOR_SUCCESS;
}

Result BeginAnyMeasurement(CALDATA_BLOCK& calData) {
    VOR_TRY(RequireOpen(calData));
    TarvoResetCalHeaderMeasData_M(calData);
    return VOR_SUCCESS;
}

void TarvoResetCalHeaderMeasData_M(CALDATA_BLOCK& calData) {
    CalibratorHeader& header = calData.gCalHeader;
    header.ulRawData = header.ulEdgeRawData = header.ulPerRawData = header.ulRawDataSum = {};
    header.dRGBscaled = header.dEdgeRGBscaled = header.dPerRGBscaled = {};
    header.ucNumCounts = header.ucPerNumCounts = header.ucEdgeNumCounts = header.ucUnusedEdges = {};
    header.sNumCountsSum = {};
    header.usEdgeNumCounts = {};
    // Goes back to the longest time-out, not to 0 like the fields above.
    header.ucTimeOutTicks = kLongestTimeOut;
}

Result TarvoReturnCalHeader_M(const CALDATA_BLOCK& calData, CalibratorHeader& CalHeader) {
    CalHeader = calData.gCalHeader;
    return VOR_SUCCESS;
}

Result TarvoReturnEEPROMStructure_M(const CALDATA_BLOCK& calData, eepromStruct& EEStruct) {
    EEStruct = calData.gEEPROM;
    return VOR_SUCCESS;
}

Result vorGetCaldataBlockAddress(CALDATA_BLOCK*& blockAddress) {
    blockAddress = &allocatedBlock();
    return VOR_SUCCESS;
}

}  // namespace Corvane::VOR
