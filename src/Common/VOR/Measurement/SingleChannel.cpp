/*
 * Measures luminance on a `calCHANNEL_1`, by timing for the LCD types and by counting for the CRT
 * types. The automatic CRT type counts first and falls back to timing when the counts are too few.
 * Either helper leaves its rate in `dRGBscaled[0]`, and the public operation multiplies that by
 * one of four factors and converts it.
 */
#include "Common/VOR/Measurement/SingleChannel.h"

#include <utility>

#include "Common/VOR/Primitives/Channels.h"
#include "Common/VOR/Primitives/ExtendedSets.h"
#include "Common/VOR/Primitives/Scaling.h"

namespace Corvane::VOR {
namespace {

// Integration times are taken as whole microseconds here, without consulting `dIntTimeResolution`.
constexpr double kSecondsPerIntegrationTick = 1e-6;
constexpr EdgeLimit kSingleChannelEdges{2000, 2000};

// A result of 0 or less becomes `kLeastChannelValue`, unlike in the other luminance meters, which
// stop at 0.
double LessDarkOffset(const CalibratorHeader& header, double rate) {
    const double value = rate - header.dDarkCurrent[0];
    return value > 0 ? value : kLeastChannelValue;
}

// Each of these leaves edges per second in `dRGBscaled[0]`. The sensor is on the green channel.

Result MeasureByTiming(CALDATA_BLOCK& calData) {
    VOR_TRY(RequireClockPeriod(calData));
    CalibratorHeader& header = calData.gCalHeader;
    // Slot 0 of the header is used throughout, although the commands address the green channel.
    std::uint16_t& edges = header.usEdgeNumCounts[0];
    std::uint32_t& ticks = header.ulEdgeRawData[0];
    edges = 1;
    VOR_TRY(TarvoMeasureGreenPeriodW_M(calData, ticks, edges));
    // The single edge shows how long one takes, and the plan fits more of them into the target
    // time. If it stays at 1, the first reading stands.
    edges = PlanEdges(header, ticks, kSingleChannelEdges);
    if (edges != 1) {
        VOR_TRY(TarvoMeasureGreenPeriodW_M(calData, ticks, edges));
    }
    header.dRGBscaled[0] = header.dEdgeRGBscaled[0] = LessDarkOffset(header, EdgeRate(header, ticks, edges));
    return VOR_SUCCESS;
}

Result MeasureByCounting(CALDATA_BLOCK& calData, bool timesDimLight) {
    CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(IntegrateW(calData, SYNC_NONE));
    VOR_TRY(TarvoMeasureGreenChannel_M(calData, header.ulRawData[0]));
    if (timesDimLight && IsTooFewCounts(header, header.ulRawData[0])) {
        return MeasureByTiming(calData);
    }
    VOR_TRY(RequireIntegrationTime(calData));
    // 30,000 edges in 500,000 ticks last half a second and give 60,000 per second.
    const double rate = header.ulRawData[0] / (header.ulCurrentIntTime * kSecondsPerIntegrationTick);
    header.dRGBscaled[0] = timesDimLight ? rate : LessDarkOffset(header, rate);
    return VOR_SUCCESS;
}

}  // namespace

Result vorChannel1Measure_M(CALDATA_BLOCK& calData, std::uint16_t Units, measure_type meastype,
                            std::int16_t sColorCal, double& dLum) {
    VOR_TRY(BeginMeasurement(calData, {calCHANNEL_1}));
    const bool lcd = meastype == MEASTYPE_LCD_SIM || meastype == MEASTYPE_LCD_SEQ;
    if (!lcd && meastype != MEASTYPE_CRT_FIXED && meastype != MEASTYPE_CRT_AUTODARK) {
        return VORERR_NOT_SUPPORTED;
    }
    const CalibratorHeader& header = calData.gCalHeader;
    const auto& factors = lcd ? header.dLCD_RGBLumFactor : header.dCRT_RGBLumFactor;
    // The test for negatives is needed on its own: std::cmp_greater_equal compares true values, so
    // -1 would pass it and become a huge index below.
    if (sColorCal < 0 || std::cmp_greater_equal(sColorCal, factors.size())) {
        return VORERR_RANGE;
    }
    // Type and factor index have been checked by now, so a bad argument costs no measurement.
    VOR_TRY(lcd ? MeasureByTiming(calData) : MeasureByCounting(calData, meastype == MEASTYPE_CRT_AUTODARK));
    return LuminanceIn(Units, header.dRGBscaled[0] * factors[static_cast<std::size_t>(sColorCal)], dLum);
}

}  // namespace Corvane::VOR
