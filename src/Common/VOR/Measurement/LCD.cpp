/*
 * Measures colour by timing edges of the channels' signals, either one channel after another or
 * all at once, and turns the times into channel values and then into Yxy. The simultaneous
 * functions share `MeasureSimultaneously` and differ in the accepted kinds and the command set,
 * which firmware version or kind decides. Raw times, edge counts and scaled values pass between
 * the steps through the block's header, so a conversion must follow its own timing. The
 * progressive way instead adds up single edges until the sum is large enough.
 */
#include "Common/VOR/Measurement/LCD.h"

#include <algorithm>

#include "Common/VOR/Measurement/Averaging.h"
#include "Common/VOR/Measurement/Passes.h"
#include "Common/VOR/Primitives/EdgeRates.h"
#include "Platform/SaturatingCast.h"

namespace Corvane::VOR {
namespace {

/// The kinds that can time all channels, but lack the W command set.
constexpr KindSet kV4Kinds{calTARVO_4, calTARVO_LCD};

// Both ends belong to the range: 441 and 449 have these commands, 440 and 450 do not. The opcodes
// from 16 on mean something else to other instruments, so this must be settled before any is sent.
bool HasTimeOutCommands(const CalibratorHeader& header) {
    return header.sTarvoVersion >= 441 && header.sTarvoVersion <= 449;
}

Result MeasureSimultaneously(CALDATA_BLOCK& calData, KindSet kinds, const CommandSet& commands,
                             std::uint16_t units, dYxy& Yxy) {
    VOR_TRY(BeginMeasurement(calData, kinds));
    VOR_TRY(TimeAllChannels(calData, commands));
    return YxyFromChannels(calData, calData.gCalHeader.dEdgeRGBscaled, units, Yxy);
}

/// The sums are wider than `ulRawDataSum`, which saturates.
Result AccumulateSingleEdges(CALDATA_BLOCK& calData, Vector3& sums) {
    CalibratorHeader& header = calData.gCalHeader;
    do {
        VOR_TRY(kCommonCommands.time(calData, kOneEdgeEach));
        // A pass in which no channel gave a time ends the loop without being counted. The caller
        // then goes on with the sums so far.
        if (header.ulEdgeRawData == Counts{}) {
            break;
        }
        for (const std::size_t channel : kChannels) {
            sums[channel] += header.ulEdgeRawData[channel];
            // The header's copy is limited to 32 bits: a sum of 5000000000 is stored as
            // 4294967295, while `sums` keeps the full value for the result.
            header.ulRawDataSum[channel] = SaturatingCast<std::uint32_t>(sums[channel]);
            ++header.sNumCountsSum[channel];
        }
    } while (std::ranges::max(sums) < header.dLCDPeriodTarget && header.sNumCountsSum[kRed] < kMostPasses);
    return VOR_SUCCESS;
}

}  // namespace

Result vorMeasureLCDYxy_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyData) {
    if (kSolenKinds.Contains(calData.gCalHeader.gCalType)) {
        return MeasureAveragedYxy(calData, Units, dYxyData);
    }
    VOR_TRY(RequireKind(calData, kPeriodKinds));
    return vorMeasureLCDYxySim_M(calData, Units, dYxyData);
}

Result vorMeasureLCDYxySeq_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyData) {
    CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(BeginMeasurement(calData, kPeriodKinds));
    for (const std::size_t channel : kChannels) {
        // The edge count and the time of a channel are handed over as a pair, and `PeriodValues`
        // below reads the same pairs. A failure returns before the scaled values are renewed.
        VOR_TRY(TimeChannelToTarget(calData, channel, header.ucPerNumCounts[channel],
                                    header.ulPerRawData[channel]));
    }
    header.dPerRGBscaled = PeriodValues(header, header.ulPerRawData, header.ucPerNumCounts);
    return YxyFromChannels(calData, header.dPerRGBscaled, Units, dYxyData);
}

Result vorMeasureLCDYxySim_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyData) {
    if (HasTimeOutCommands(calData.gCalHeader)) {
        return vorMeasureLCDYxySimTO_M(calData, Units, dYxyData);
    }
    return MeasureSimultaneously(calData, kPeriodKinds, kCommonCommands, Units, dYxyData);
}

Result vorMeasureLCDYxySimTO_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyData) {
    const CalibratorHeader& header = calData.gCalHeader;
    // With other firmware the set is empty, so that the usual check of the kind refuses the
    // instrument before any time-out opcode is sent.
    const KindSet kinds = HasTimeOutCommands(header) ? kV4Kinds : KindSet{};
    VOR_TRY(MeasureSimultaneously(calData, kinds, kTimeOutCommands, Units, dYxyData));
    // Edges left over mean that a channel ran out of time. The colour has already been written to
    // `dYxyData` by then, even though the result is `VORERR_TIMEOUT`.
    return std::ranges::max(header.ucUnusedEdges) == 0 ? VOR_SUCCESS : VORERR_TIMEOUT;
}

Result vorMeasureLCDYxySimW_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyData) {
    return MeasureSimultaneously(calData, kV5Kinds, kWCommands, Units, dYxyData);
}

Result vorMeasureYxyProgressive_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyData) {
    CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(BeginMeasurement(calData, kV4Kinds));
    VOR_TRY(RequireClockPeriod(calData));
    Vector3 sums{};
    VOR_TRY(AccumulateSingleEdges(calData, sums));
    // Divides over the number of passes, since each pass timed one edge per channel. It takes the
    // wide sums, not the saturated copy in the header.
    header.dEdgeRGBscaled = PeriodValues(header, sums, header.sNumCountsSum, kSimultaneousTickFactor);
    return YxyFromChannels(calData, header.dEdgeRGBscaled, Units, dYxyData);
}

Result vorMeasureAmbient_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyAmbient) {
    const CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(BeginMeasurement(calData, {calRAVIK_5_CL}));
    VOR_TRY(TimeAllChannels(calData, kWCommands));
    Vector3 XYZ{};
    // Ambient light has a matrix of its own, so `YxyFromChannels` is not used here. The conversion
    // also gets the factor for lux per foot-candle, as this is light falling on the instrument
    // rather than coming from a screen.
    VOR_TRY(ApplyMatrix(header.dAmbientMatrix, header.dEdgeRGBscaled, XYZ));
    return YxyFromXYZ(XYZ, Units, dYxyAmbient, kLuxPerFootCandle);
}

}  // namespace Corvane::VOR
