/*
 * Turns the time that edges take into a light level in edges per second. A pass over a single edge
 * comes first; if it falls short of the target time, `PlanEdges` derives from its ticks how many
 * edges a longer pass has to cover. The edge numbers go into the calibration header, and for
 * luminance the raw ticks too, so a new measurement overwrites those of the last.
 * `RequireClockPeriod` is asked before the first command goes out, because `EdgeRate` divides by
 * that period.
 */
#include "Common/VOR/Primitives/EdgeRates.h"

#include <algorithm>

#include "Common/VOR/Primitives/Channels.h"
#include "Common/VOR/Primitives/Scaling.h"

namespace Corvane::VOR {
namespace {

/// The share of the target at which an accumulation is content.
constexpr double kNearTarget = 0.9;

/// The clock ticks that a reported one stands for. Over USB the clock of two kinds runs twice as fast.
double ClockFactor(const CalibratorHeader& header) {
    const bool doubled =
        KindSet{calRAVIK, calRAVIK_PLUS}.Contains(header.gCalType) && header.gWhichComm == commUSB;
    return doubled ? 0.5 : 1;
}

// Zero ticks mean that no edge came, so this counts as short as well and leads to a second pass
// with the most edges.
bool FallsShort(const CalibratorHeader& header, std::uint32_t ticks) {
    return ticks == 0 || ticks < header.dLCDPeriodTarget;
}

/// `time` measures `edges` edges into `ticks`: first one, and unless that reaches the target as many as do.
Result TimeToTarget(CALDATA_BLOCK& calData, std::uint8_t& edges, const std::uint32_t& ticks, auto time) {
    // `ticks` has to be the very variable that `time` fills, and `edges` the one it reads, since
    // both passes communicate only through them.
    VOR_TRY(RequireClockPeriod(calData));
    edges = 1;
    VOR_TRY(time());
    if (!FallsShort(calData.gCalHeader, ticks)) {
        return VOR_SUCCESS;
    }
    // With a target of 50000 ticks and 1200 for the first edge, 41.67 rounds to 42 edges, or about
    // 50400 ticks. Both limits in `kByteEdges` are 255, so the cast loses nothing.
    edges = static_cast<std::uint8_t>(PlanEdges(calData.gCalHeader, ticks, kByteEdges));
    return time();
}

Result TimeLumEdges(CALDATA_BLOCK& calData) {
    CalibratorHeader& header = calData.gCalHeader;
    return TarvoMeasureLumEdge_M(calData, header.ulEdgeRawData[0], header.ucEdgeNumCounts[0]);
}

// Takes doubles so that the sums of many passes fit as well as a single one. On a kind with the
// doubled clock the factors 2 and 0.5 cancel out.
double StoreLumEdgeRate(CalibratorHeader& header, double halfTicks, double edges) {
    header.dEdgeRGBscaled[0] =
        EdgeRate(header, kSimultaneousTickFactor * ClockFactor(header) * halfTicks, edges);
    return header.dEdgeRGBscaled[0];
}

Result MeasureColourChannel(CALDATA_BLOCK& calData, std::size_t channel, double clockFactor, double& rate) {
    CalibratorHeader& header = calData.gCalHeader;
    std::uint8_t& edges = header.ucPerNumCounts[channel];
    std::uint32_t ticks = 0;
    VOR_TRY(TimeChannelToTarget(calData, channel, edges, ticks));
    // Noise can push a dark channel below its offset, hence the floor of 0.
    rate = std::max(EdgeRate(header, clockFactor * ticks, edges) - header.dDarkCurrent[channel], 0.0);
    return VOR_SUCCESS;
}

}  // namespace

Result TimeChannelToTarget(CALDATA_BLOCK& calData, std::size_t channel, std::uint8_t& edges,
                           std::uint32_t& ticks) {
    return TimeToTarget(calData, edges, ticks, [&] { return TimeChannel(calData, channel, edges, ticks); });
}

Result TarvoMeasureLCDLumPeriod_M(CALDATA_BLOCK& calData, double& dLumLCDdata) {
    CalibratorHeader& header = calData.gCalHeader;
    const std::size_t channel = kRedChannelKinds.Contains(header.gCalType) ? kRed : kGreen;
    // Index 0 holds the luminance whichever channel was timed, so it does not follow `channel`.
    std::uint8_t& edges = header.ucPerNumCounts[0];
    std::uint32_t& ticks = header.ulPerRawData[0];
    VOR_TRY(TimeChannelToTarget(calData, channel, edges, ticks));
    dLumLCDdata = header.dPerRGBscaled[0] = EdgeRate(header, ClockFactor(header) * ticks, edges);
    return VOR_SUCCESS;
}

Result TarvoMeasureLCDLumEdge_M(CALDATA_BLOCK& calData, double& dLumLCDdata) {
    CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(TimeToTarget(calData, header.ucEdgeNumCounts[0], header.ulEdgeRawData[0],
                         [&] { return TimeLumEdges(calData); }));
    dLumLCDdata = StoreLumEdgeRate(header, header.ulEdgeRawData[0], header.ucEdgeNumCounts[0]);
    return VOR_SUCCESS;
}

Result TarvoMeasureLCDLum_M(CALDATA_BLOCK& calData, double& dLumLCDdata) {
    return TarvoMeasureLCDLumEdge_M(calData, dLumLCDdata);
}

Result TarvoMeasureLCDLumEdgeEx_M(CALDATA_BLOCK& calData, double& dLumLCDdata) {
    CalibratorHeader& header = calData.gCalHeader;
    std::uint8_t& edges = header.ucEdgeNumCounts[0];
    const std::uint32_t& ticks = header.ulEdgeRawData[0];
    VOR_TRY(RequireClockPeriod(calData));
    edges = 1;
    VOR_TRY(TimeLumEdges(calData));
    header.sTargetTimeNumMeas = 0;
    if (!FallsShort(header, ticks)) {
        dLumLCDdata = StoreLumEdgeRate(header, ticks, edges);
        return VOR_SUCCESS;
    }
    // The one-edge pass only serves for planning; its ticks are not part of the sums below.
    edges = static_cast<std::uint8_t>(PlanEdges(header, ticks, kByteEdges));
    double tickSum = 0;
    double edgeSum = 0;
    do {
        VOR_TRY(TimeLumEdges(calData));
        ++header.sTargetTimeNumMeas;
        // Without this exit an unlit channel would add nothing and keep the loop going up to
        // `kMostPasses`. With both sums still 0, the stored rate is 0.
        if (ticks == 0) {
            break;
        }
        tickSum += ticks;
        edgeSum += edges;
    } while (tickSum < kNearTarget * header.dLCDPeriodTarget && header.sTargetTimeNumMeas < kMostPasses);
    // Dividing the sums weights each pass by its length. With a target of 50000 the loop ends at
    // 45000: a pass of 30000 ticks is repeated, and a second like it ends the loop at 60000.
    dLumLCDdata = StoreLumEdgeRate(header, tickSum, edgeSum);
    return VOR_SUCCESS;
}

Result TarvoMeasureLCDRed_M(CALDATA_BLOCK& calData, double& dRedLCDdata) {
    return MeasureColourChannel(calData, kRed, ClockFactor(calData.gCalHeader), dRedLCDdata);
}

Result TarvoMeasureLCDGreen_M(CALDATA_BLOCK& calData, double& dGreenLCDdata) {
    return MeasureColourChannel(calData, kGreen, 1, dGreenLCDdata);
}

Result TarvoMeasureLCDBlue_M(CALDATA_BLOCK& calData, double& dBlueLCDdata) {
    return MeasureColourChannel(calData, kBlue, 1, dBlueLCDdata);
}

}  // namespace Corvane::VOR
