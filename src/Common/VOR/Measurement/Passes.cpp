/*
 * Measures three channels by counting or by timing, with the instrument's commands supplied as
 * function pointers in a CommandSet. The core is a two-pass timing: one edge per channel shows how
 * fast each is, then a second pass runs over as many edges as fit the target time. The passes
 * communicate through the header, where raw times, edge numbers and unused edges are kept. The
 * time-out of the second pass is planned from the raw times of the first, so their order matters.
 */
#include "Common/VOR/Measurement/Passes.h"

#include <algorithm>

#include "Common/VOR/Primitives/Channels.h"
#include "Common/VOR/Primitives/ExtendedSets.h"

namespace Corvane::VOR {
namespace {

using ChannelChoice = PerChannel<bool>;

// The casts keep only the low eight bits, so 300 edges would turn into 44. The command sets that
// come through here plan with `kByteEdges` for that reason.
PerChannel<std::uint8_t> AsBytes(const EdgeCounts& edges) {
    return {static_cast<std::uint8_t>(edges[kRed]), static_cast<std::uint8_t>(edges[kGreen]),
            static_cast<std::uint8_t>(edges[kBlue])};
}

Result TimeWithCommonCommands(CALDATA_BLOCK& calData, const EdgeCounts& edges) {
    CalibratorHeader& header = calData.gCalHeader;
    header.ucEdgeNumCounts = AsBytes(edges);
    return TimeChannelsAtOnce(calData, header.ucEdgeNumCounts, header.ulEdgeRawData);
}

Result TimeWithWCommands(CALDATA_BLOCK& calData, const EdgeCounts& edges) {
    calData.gCalHeader.usEdgeNumCounts = edges;
    return TimeChannelsAtOnceW(calData, edges, calData.gCalHeader.ulEdgeRawData);
}

/// From the dimmest channel of a pass over one edge.
std::uint8_t PlanTimeOut(const CalibratorHeader& header) {
    constexpr double kMargin = 2.5;
    constexpr double kSecondsPerTick = 4.19;
    Vector3 values{};
    for (const std::size_t channel : kChannels) {
        // The pass covered one edge, hence the 1. The result is used below as edges per second, so
        // its reciprocal is the wait for one edge.
        values[channel] =
            EquivalentCount(header, channel, kSimultaneousTickFactor * header.ulEdgeRawData[channel], 1);
    }
    const double dimmest = std::ranges::min(values);
    // Without a positive rate there is no wait to calculate, and the division below would fail or
    // turn negative.
    if (dimmest <= 0) {
        return kLongestTimeOut;
    }
    // At 0.1 edges per second an edge takes 10 s; with the margin that is 25 s, or about 6 ticks.
    // At 10 per second the quotient is 0.06, which the clamp raises to 1.
    const std::uint32_t ticks = RoundToTicks((1 / dimmest) * kMargin / kSecondsPerTick);
    return static_cast<std::uint8_t>(std::clamp<std::uint32_t>(ticks, 1, kLongestTimeOut));
}

Result TimeWithTimeOut(CALDATA_BLOCK& calData, const EdgeCounts& edges) {
    CalibratorHeader& header = calData.gCalHeader;
    // One edge each means the first pass, since TimeInTwoPasses skips a second one with the same
    // numbers. For the second, PlanTimeOut must run before the command below overwrites the raw
    // times it reads.
    header.ucTimeOutTicks = edges == kOneEdgeEach ? kLongestTimeOut : PlanTimeOut(header);
    header.ucEdgeNumCounts = AsBytes(edges);
    const auto [red, green, blue] = header.ucEdgeNumCounts;
    Counts& halfTicks = header.ulEdgeRawData;
    PerChannel<std::uint8_t>& incomplete = header.ucUnusedEdges;
    // This call delivers red; green and blue are fetched by the two that follow.
    VOR_TRY(TarvoMeasureRGBEdgeTO_M(calData, halfTicks[kRed], incomplete[kRed], red, green, blue,
                                    header.ucTimeOutTicks));
    VOR_TRY(TarvoGetGreenDataTO_M(calData, halfTicks[kGreen], incomplete[kGreen]));
    return TarvoGetBlueDataTO_M(calData, halfTicks[kBlue], incomplete[kBlue]);
}

/// Channels that are not chosen are timed along, over a single edge.
Result TimeInTwoPasses(CALDATA_BLOCK& calData, const CommandSet& commands, ChannelChoice chosen,
                       Vector3& values) {
    const CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(RequireClockPeriod(calData));
    EdgeCounts edges = kOneEdgeEach;
    VOR_TRY(commands.time(calData, edges));
    for (const std::size_t channel : kChannels) {
        if (chosen[channel]) {
            // Channels left out keep their single edge, so they do not lengthen the second pass
            // beyond that edge.
            edges[channel] = PlanEdges(header, header.ulEdgeRawData[channel], commands.limit);
        }
    }
    // If no channel has room for more than one edge, the first pass already is the result.
    if (edges != kOneEdgeEach) {
        VOR_TRY(commands.time(calData, edges));
    }
    PerChannel<int> completed{};
    for (const std::size_t channel : kChannels) {
        // With 20 edges asked for and 3 unused, the time belongs to 17. Command sets without a
        // time-out rely on `ucUnusedEdges` being 0.
        completed[channel] = edges[channel] - header.ucUnusedEdges[channel];
    }
    values = PeriodValues(header, header.ulEdgeRawData, completed, kSimultaneousTickFactor);
    return VOR_SUCCESS;
}

}  // namespace

// The extern declarations in the header give these constants external linkage, which constexpr
// alone would not.
constexpr CommandSet kCommonCommands{CountChannels, TimeWithCommonCommands, kByteEdges};
constexpr CommandSet kWCommands{CountChannelsW, TimeWithWCommands, kWordEdges};
constexpr CommandSet kTimeOutCommands{CountChannels, TimeWithTimeOut, kByteEdges};

Result TimeAllChannels(CALDATA_BLOCK& calData, const CommandSet& commands) {
    return TimeInTwoPasses(calData, commands, {true, true, true}, calData.gCalHeader.dEdgeRGBscaled);
}

Result CountAndTimeDarkChannels(CALDATA_BLOCK& calData, const CommandSet& commands) {
    CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(commands.count(calData, header.ulRawData));
    ChannelChoice dark{};
    for (const std::size_t channel : kChannels) {
        dark[channel] = IsTooFewCounts(header, header.ulRawData[channel]);
    }
    Vector3 values{};
    // When no channel is dark, the timing is skipped altogether. Otherwise it fills all three
    // values, and the loop below must come afterwards to replace those of the bright channels.
    if (dark != ChannelChoice{}) {
        VOR_TRY(TimeInTwoPasses(calData, commands, dark, values));
    }
    for (const std::size_t channel : kChannels) {
        if (!dark[channel]) {
            // Asked for only when a counted channel needs it, so a wholly dark reading does not
            // depend on it.
            VOR_TRY(RequireIntegrationTime(calData));
            values[channel] = CountValue(header, channel);
        }
    }
    // Stored only at the end, so a failure leaves the previous values in place.
    header.dRGBscaled = values;
    return VOR_SUCCESS;
}

}  // namespace Corvane::VOR
