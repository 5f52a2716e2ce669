/*
 * Measures light by counting over the integration time or by timing a number of edges, and turns
 * the results into scaled RGB and XYZ. The raw functions send one command each; the scaled ones
 * build on them and keep their intermediate results in `gCalHeader`. Scaled measurements need a
 * nonzero `ulCurrentIntTime`, and the XYZ forms also need `dMatrix` filled beforehand. Because the
 * header is shared, each measurement overwrites the stored results of the one before.
 */
#include "Common/VOR/Primitives/Channels.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "Common/VOR/Link/Commands.h"
#include "Common/VOR/Primitives/Scaling.h"

namespace Corvane::VOR {
namespace {

// Indexed by channel, so the order must agree with `kRed`, `kGreen` and `kBlue`. The same goes for
// the period opcodes.
constexpr PerChannel<Opcode> kCountOpcodes{VORCMD_COUNT_RED, VORCMD_COUNT_GREEN, VORCMD_COUNT_BLUE};
constexpr PerChannel<Opcode> kPeriodOpcodes{VORCMD_PERIOD_RED, VORCMD_PERIOD_GREEN, VORCMD_PERIOD_BLUE};

Result QueryUntilEchoed(CALDATA_BLOCK& calData, Opcode opcode, std::uint32_t& value) {
    Reply reply;
    VOR_TRY(SendUntilEchoed(calData, Command(opcode), reply));
    return ValueOf(reply, value);
}

double ScaleCount(CalibratorHeader& header, std::size_t channel) {
    if (header.gCalType == calHEXAR_LUM) {
        // Edges divided by the integration time, which is ticks times resolution: 600 edges over
        // 125,000 ticks of 4e-6 give 600 / 0.5 = 1200. A time of 0 must be ruled out by the
        // caller, as `ScaleCounts` does.
        return EdgesCounted(header, channel) / (header.ulCurrentIntTime * header.dIntTimeResolution);
    }
    if (!kSolenKinds.Contains(header.gCalType)) {
        return CountValue(header, channel);
    }
    // These have subtracted their dark registers, which can leave less than nothing.
    std::uint32_t& count = header.ulRawData[channel];
    // A difference below zero arrives as a large unsigned number: -2 is 0xFFFFFFFE, does not fit
    // `std::int32_t` and becomes 1. A plain 0 stays 0. As `count` is a reference, `ulRawData` is
    // corrected too.
    if (!std::in_range<std::int32_t>(count)) {
        count = 1;
    }
    return count;
}

// Gives `CountChannels` the signature that `Average` expects. The counts also stay in `ulRawData`,
// so after averaging that holds the last reading only.
Result MeasureUnscaledCounts(CALDATA_BLOCK& calData, Vector3& values) {
    Counts& counts = calData.gCalHeader.ulRawData;
    VOR_TRY(CountChannels(calData, counts));
    std::ranges::copy(counts, values.begin());
    return VOR_SUCCESS;
}

/// The mean goes into `dRGBscaled`.
Result Average(CALDATA_BLOCK& calData, std::int16_t readings, Result (*measure)(CALDATA_BLOCK&, Vector3&)) {
    // Rules out a division by zero, and a negative number that would skip the loop.
    if (readings < 1) {
        return VORERR_RANGE;
    }
    Vector3 sum{};
    for (int i = 0; i < readings; ++i) {
        Vector3 reading{};
        // The first failing reading ends the whole average; no mean is formed from the readings
        // that worked.
        VOR_TRY(measure(calData, reading));
        std::ranges::transform(sum, reading, sum.begin(), std::plus{});
    }
    for (const std::size_t channel : kChannels) {
        // Written after the loop because `measure` may itself use `dRGBscaled` for each single
        // reading. The sum is kept apart for the same reason.
        calData.gCalHeader.dRGBscaled[channel] = sum[channel] / readings;
    }
    return VOR_SUCCESS;
}

}  // namespace

Result TarvoMeasureRedChannel_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedData) {
    return Query(calData, Command(VORCMD_COUNT_RED), ulRedData);
}

Result TarvoMeasureGreenChannel_M(CALDATA_BLOCK& calData, std::uint32_t& ulGreenData) {
    return Query(calData, Command(VORCMD_COUNT_GREEN), ulGreenData);
}

Result TarvoMeasureBlueChannel_M(CALDATA_BLOCK& calData, std::uint32_t& ulBlueData) {
    return Query(calData, Command(VORCMD_COUNT_BLUE), ulBlueData);
}

Result TarvoGetIntegrationTime_M(CALDATA_BLOCK& calData, std::uint32_t& ulIntTime) {
    return Query(calData, Command(VORCMD_GET_INT_TIME), ulIntTime);
}

Result TarvoSetIntegrationTime_M(CALDATA_BLOCK& calData, std::uint32_t ulIntTime) {
    // Cleared before sending, so that a failed command does not leave an outdated time behind.
    // `ScaleCounts` then answers `VORERR_NO_INT_TIME` instead of dividing by it.
    calData.gCalHeader.ulCurrentIntTime = 0;
    VOR_TRY(Send(calData, Command(VORCMD_SET_INT_TIME, ulIntTime)));
    // The time is read back, so later scaling uses what the instrument reports and not what was
    // asked for.
    return TarvoGetIntegrationTime_M(calData, calData.gCalHeader.ulCurrentIntTime);
}

Result TarvoMeasurePeriod_M(CALDATA_BLOCK& calData, std::uint32_t& ulPeriod) {
    return Query(calData, Command(VORCMD_MEASURE_PERIOD), ulPeriod);
}

Result TarvoMeasurePeriod25uSecRes_M(CALDATA_BLOCK& calData, std::uint32_t& ulPeriod) {
    return Query(calData, Command(VORCMD_MEASURE_PERIOD_HIRES), ulPeriod);
}

// Sends the same opcode as `TarvoMeasurePeriod25uSecRes_M`, but repeats the command when the echo
// is wrong.
Result TarvoMeasurePeriodHighRes_M(CALDATA_BLOCK& calData, std::uint32_t& ulPeriod) {
    return QueryUntilEchoed(calData, VORCMD_MEASURE_PERIOD_HIRES, ulPeriod);
}

Result TarvoMeasureRedPeriod_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedData, std::uint8_t ucNumPeriods) {
    return TimeChannel(calData, kRed, ucNumPeriods, ulRedData);
}

Result TarvoMeasureGreenPeriod_M(CALDATA_BLOCK& calData, std::uint32_t& ulGreenData,
                                 std::uint8_t ucNumPeriods) {
    return TimeChannel(calData, kGreen, ucNumPeriods, ulGreenData);
}

Result TarvoMeasureBluePeriod_M(CALDATA_BLOCK& calData, std::uint32_t& ulBlueData,
                                std::uint8_t ucNumPeriods) {
    return TimeChannel(calData, kBlue, ucNumPeriods, ulBlueData);
}

// One command carries the edge numbers of all three channels, but only red's value comes back.
// `FetchGreenAndBlue` collects the other two.
Result TarvoMeasureRGBPeriod_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedData, std::uint8_t ucRNum,
                               std::uint8_t ucGNum, std::uint8_t ucBNum) {
    return Query(calData, Command(VORCMD_PERIOD_RGB, ucRNum, ucGNum, ucBNum), ulRedData);
}

// Gives all three channels the same number of edges and returns the first value only.
Result TarvoMeasureLumEdge_M(CALDATA_BLOCK& calData, std::uint32_t& ulData, std::uint8_t ucNumEdges) {
    return TarvoMeasureRGBPeriod_M(calData, ulData, ucNumEdges, ucNumEdges, ucNumEdges);
}

Result RavikMeasureEdge_M(CALDATA_BLOCK& calData, std::uint32_t& ulEdgeData, std::uint8_t ucNumEdges) {
    return TarvoMeasureLumEdge_M(calData, ulEdgeData, ucNumEdges);
}

// Follows a command that has delivered red. The same two opcodes complete both a count and a joint
// period measurement, so nothing else should be sent in between.
Result FetchGreenAndBlue(CALDATA_BLOCK& calData, Counts& counts) {
    VOR_TRY(TarvoMeasureGreenChannel_M(calData, counts[kGreen]));
    return TarvoMeasureBlueChannel_M(calData, counts[kBlue]);
}

Result CountChannels(CALDATA_BLOCK& calData, Counts& counts) {
    VOR_TRY(TarvoMeasureRedChannel_M(calData, counts[kRed]));
    return FetchGreenAndBlue(calData, counts);
}

Result TimeChannel(CALDATA_BLOCK& calData, std::size_t channel, std::uint8_t edges, std::uint32_t& ticks) {
    return Query(calData, Command(kPeriodOpcodes[channel], edges), ticks);
}

// Each channel is timed by its own command, one after another. If one fails, the ticks of the
// channels before it are already stored.
Result TimeChannelsInTurn(CALDATA_BLOCK& calData, PerChannel<std::uint8_t> edges, Counts& ticks) {
    for (const std::size_t channel : kChannels) {
        VOR_TRY(TimeChannel(calData, channel, edges[channel], ticks[channel]));
    }
    return VOR_SUCCESS;
}

// The joint command must go first: it starts the timing of all channels and returns red, and the
// fetch then fills in green and blue.
Result TimeChannelsAtOnce(CALDATA_BLOCK& calData, PerChannel<std::uint8_t> edges, Counts& halfTicks) {
    VOR_TRY(TarvoMeasureRGBPeriod_M(calData, halfTicks[kRed], edges[kRed], edges[kGreen], edges[kBlue]));
    return FetchGreenAndBlue(calData, halfTicks);
}

Result TarvoMeasureRawData_M(CALDATA_BLOCK& calData, Counts& ulRawData) {
    switch (calData.gCalHeader.gCalType) {
    case calTARVO_2:
    case calTARVO_3:
    case calTARVO_4:
    case calHEXAR_LUM:
    case calRAVIK_5_C:
    case calRAVIK_5_CL:
        return CountChannels(calData, ulRawData);
    case calCHANNEL_1:
        // Only whether the sending worked matters here. The value itself comes from the green
        // query that the fallthrough leads to.
        VOR_TRY(Send(calData, Command(VORCMD_COUNT_RED)));
        [[fallthrough]];
    case calRAVIK:
    case calRAVIK_PLUS:
        // These kinds yield a single value, put at index 0 although the green command fetches it.
        // The other elements keep what they held.
        return TarvoMeasureGreenChannel_M(calData, ulRawData[0]);
    case calRAVIK_3E_HXLUM_TESK:
        for (const std::size_t channel : kChannels) {
            VOR_TRY(QueryUntilEchoed(calData, kCountOpcodes[channel], ulRawData[channel]));
        }
        return VOR_SUCCESS;
    // Any other kind is refused without a command being sent, and `ulRawData` is left alone.
    default:
        return VORERR_NOT_SUPPORTED;
    }
}

// Takes the counting step as a parameter, so that different ways of counting share the check, the
// scaling and the storing.
Result ScaleCounts(CALDATA_BLOCK& calData, Result (*count)(CALDATA_BLOCK& calData, Counts& counts),
                   Vector3& dRGBdata) {
    CalibratorHeader& header = calData.gCalHeader;
    if (header.ulCurrentIntTime == 0) {
        // Without an integration time the caller gets zeros along with the error, not values from
        // an earlier measurement.
        dRGBdata = {};
        return VORERR_NO_INT_TIME;
    }
    // Must come before the scaling, which works from `ulRawData` and may correct it in place.
    VOR_TRY(count(calData, header.ulRawData));
    for (const std::size_t channel : kChannels) {
        header.dRGBscaled[channel] = ScaleCount(header, channel);
    }
    dRGBdata = header.dRGBscaled;
    return VOR_SUCCESS;
}

Result TarvoMeasureRGBScaled_M(CALDATA_BLOCK& calData, Vector3& dRGBdata) {
    return ScaleCounts(calData, CountChannels, dRGBdata);
}

Result TarvoMeasureRGBScaledEx_M(CALDATA_BLOCK& calData, Vector3& dRGBdata) {
    return TarvoMeasureRGBScaled_M(calData, dRGBdata);
}

Result TarvoMeasureRGBAvg_M(CALDATA_BLOCK& calData, Vector3& dRGBdata) {
    const CalibratorHeader& header = calData.gCalHeader;
    if (header.ulCurrentIntTime == 0) {
        dRGBdata = {};
        return VORERR_NO_INT_TIME;
    }
    // Averages plain counts, without the scaling that `TarvoMeasureXYZAvg_M` applies, yet the mean
    // lands in the same `dRGBscaled`. `sNumMeasToAvg` must be at least 1, or the result is
    // `VORERR_RANGE`.
    VOR_TRY(Average(calData, header.sNumMeasToAvg, MeasureUnscaledCounts));
    dRGBdata = header.dRGBscaled;
    return VOR_SUCCESS;
}

Result TarvoMeasureRGBbyPeriodScaled_M(CALDATA_BLOCK& calData, Vector3& dRGBdata, std::uint8_t ucRNum,
                                       std::uint8_t ucGNum, std::uint8_t ucBNum) {
    CalibratorHeader& header = calData.gCalHeader;
    // Both requirements are checked before the header is changed, so a refusal keeps the last
    // period measurement intact.
    VOR_TRY(RequireIntegrationTime(calData));
    VOR_TRY(RequireClockPeriod(calData));
    // Stored next to the ticks because each tick count means something only together with its
    // number of edges.
    header.ucPerNumCounts = {ucRNum, ucGNum, ucBNum};
    VOR_TRY(TimeChannelsInTurn(calData, header.ucPerNumCounts, header.ulPerRawData));
    for (const std::size_t channel : kChannels) {
        header.dPerRGBscaled[channel] =
            EquivalentCount(header, channel, header.ulPerRawData[channel], header.ucPerNumCounts[channel]);
    }
    dRGBdata = header.dPerRGBscaled;
    return VOR_SUCCESS;
}

Result TarvoMeasureXYZ_M(CALDATA_BLOCK& calData, Vector3& XYZdata) {
    CalibratorHeader& header = calData.gCalHeader;
    // The header's own `dRGBscaled` serves as the output, so a missing integration time also sets
    // the stored values to zero. The matrix is applied only after a successful measurement.
    VOR_TRY(TarvoMeasureRGBScaled_M(calData, header.dRGBscaled));
    return ApplyMatrix(header.dMatrix, header.dRGBscaled, XYZdata);
}

Result TarvoMeasureXYZbyPeriod_M(CALDATA_BLOCK& calData, Vector3& XYZdata, std::uint8_t ucRNum,
                                 std::uint8_t ucGNum, std::uint8_t ucBNum) {
    CalibratorHeader& header = calData.gCalHeader;
    // Uses `dPerRGBscaled`, so the count-based values in `dRGBscaled` survive a measurement by
    // period.
    VOR_TRY(TarvoMeasureRGBbyPeriodScaled_M(calData, header.dPerRGBscaled, ucRNum, ucGNum, ucBNum));
    return ApplyMatrix(header.dMatrix, header.dPerRGBscaled, XYZdata);
}

Result TarvoMeasureXYZAvg_M(CALDATA_BLOCK& calData, Vector3& XYZdata, Vector3& dRGBdata,
                            std::int16_t sNumAvg) {
    const CalibratorHeader& header = calData.gCalHeader;
    // Takes its number of readings from the argument, not from `sNumMeasToAvg`. The scaled
    // readings are averaged first, so the matrix is applied just once, to the mean.
    VOR_TRY(Average(calData, sNumAvg, TarvoMeasureRGBScaledEx_M));
    VOR_TRY(ApplyMatrix(header.dMatrix, header.dRGBscaled, XYZdata));
    // Handed out only after the matrix step has succeeded; on an earlier error the caller's
    // `dRGBdata` is unchanged.
    dRGBdata = header.dRGBscaled;
    return VOR_SUCCESS;
}

}  // namespace Corvane::VOR
