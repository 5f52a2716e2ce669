/*
 * Measures a colour as the mean of several readings, and keeps the two reading counts, one for
 * measurements and one for dark calibration, in the block's header. `MeasureAveragedYxy` feeds the
 * stored measurement count into `vorMeasureYxyAvg_M`, which takes the count from its caller
 * instead. Setters and getters go through two helpers that check the kind of instrument first.
 */
#include "Common/VOR/Measurement/Averaging.h"

#include "Common/VOR/Primitives/Channels.h"
#include "Common/VOR/Primitives/Scaling.h"

namespace Corvane::VOR {
namespace {

Result CopyReadingCount(const CALDATA_BLOCK& calData, std::int16_t from, std::int16_t& to) {
    VOR_TRY(RequireKind(calData, kSolenKinds));
    to = from;
    return VOR_SUCCESS;
}

// Writes only after both checks, so a refused number leaves the setting as it was. `setting` is a
// field of the same block, which is why it can change although `calData` is const here.
Result SetReadingCount(const CALDATA_BLOCK& calData, std::int16_t readings, std::int16_t& setting) {
    VOR_TRY(RequireKind(calData, kSolenKinds));
    if (readings < 1) {
        return VORERR_RANGE;
    }
    setting = readings;
    return VOR_SUCCESS;
}

}  // namespace

Result vorMeasureYxyAvg_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& YxyData, dRGB& dRGBData,
                          std::int16_t sNumAvg) {
    VOR_TRY(BeginMeasurement(calData, kSolenKinds));
    Vector3 XYZ{};
    Vector3 means{};
    VOR_TRY(TarvoMeasureXYZAvg_M(calData, XYZ, means, sNumAvg));
    VOR_TRY(YxyFromXYZ(XYZ, Units, YxyData));
    // The means are handed over only after the conversion has succeeded; on a failure, `dRGBData`
    // keeps its old content.
    dRGBData = ToRGB(means);
    return VOR_SUCCESS;
}

Result MeasureAveragedYxy(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& Yxy) {
    dRGB unused;
    return vorMeasureYxyAvg_M(calData, Units, Yxy, unused, calData.gCalHeader.sNumMeasToAvg);
}

Result vorSetNumMeasToAvg_M(CALDATA_BLOCK& calData, std::int16_t sNumMeas) {
    return SetReadingCount(calData, sNumMeas, calData.gCalHeader.sNumMeasToAvg);
}

Result vorGetNumMeasToAvg_M(const CALDATA_BLOCK& calData, std::int16_t& sNumMeas) {
    return CopyReadingCount(calData, calData.gCalHeader.sNumMeasToAvg, sNumMeas);
}

Result vorSolenSetNumDarkMeas_M(CALDATA_BLOCK& calData, std::int16_t sNumDarkMeas) {
    return vorSetNumDarkMeas_M(calData, sNumDarkMeas);
}

Result vorSetNumDarkMeas_M(CALDATA_BLOCK& calData, std::int16_t sNumDarkMeas) {
    return SetReadingCount(calData, sNumDarkMeas, calData.gCalHeader.sNumDarkMeasToAvg);
}

Result vorGetNumDarkMeas_M(const CALDATA_BLOCK& calData, std::int16_t& sNumDarkMeas) {
    return CopyReadingCount(calData, calData.gCalHeader.sNumDarkMeasToAvg, sNumDarkMeas);
}

}  // namespace Corvane::VOR
