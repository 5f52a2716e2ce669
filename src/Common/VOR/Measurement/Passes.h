#pragma once

#include "Common/VOR/Primitives/Scaling.h"

// The procedures that the colour measurements share, whichever commands an instrument has for them.
namespace Corvane::VOR {

using EdgeCounts = PerChannel<std::uint16_t>;
inline constexpr EdgeCounts kOneEdgeEach{1, 1, 1};

struct CommandSet {
    Result (*count)(CALDATA_BLOCK& calData, Counts& counts);
    /// Times all channels at once into `ulEdgeRawData`, and notes the edges in the header.
    Result (*time)(CALDATA_BLOCK& calData, const EdgeCounts& edges);
    EdgeLimit limit;
};

extern const CommandSet kCommonCommands;
extern const CommandSet kWCommands;
/// Also fills `ucUnusedEdges`.
extern const CommandSet kTimeOutCommands;

/// Times one edge on every channel, and then as many as last `dLCDPeriodTarget`. Fills `dEdgeRGBscaled`.
Result TimeAllChannels(CALDATA_BLOCK& calData, const CommandSet& commands);

/// Counts over the current integration time, and times the channels that gave too few counts. Fills
/// `dRGBscaled`.
Result CountAndTimeDarkChannels(CALDATA_BLOCK& calData, const CommandSet& commands);

}  // namespace Corvane::VOR
