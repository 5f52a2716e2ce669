#pragma once

#include "Common/VOR/Context.h"

// The light on one channel in edges per second. Each times one edge first, and then as many as last
// `dLCDPeriodTarget`. An unlit channel gives 0. Nothing here checks that the block is open, or its kind.
namespace Corvane::VOR {

/// Where the accumulating measurements give up waiting for their target.
inline constexpr std::int16_t kMostPasses = 32767;

/// Times one channel with its own command. Leaves the edges of the last pass in `edges`, and its clock ticks
/// in `ticks`.
Result TimeChannelToTarget(CALDATA_BLOCK& calData, std::size_t channel, std::uint8_t& edges,
                           std::uint32_t& ticks);

// A luminance meter's channel, dark current included.

/// With the channel's own command; also into `dPerRGBscaled[0]`.
Result TarvoMeasureLCDLumPeriod_M(CALDATA_BLOCK& calData, double& dLumLCDdata);
// With the simultaneous command; also into `dEdgeRGBscaled[0]`.
Result TarvoMeasureLCDLumEdge_M(CALDATA_BLOCK& calData, double& dLumLCDdata);
Result TarvoMeasureLCDLum_M(CALDATA_BLOCK& calData, double& dLumLCDdata);
/// Repeats the second pass until the sum is near the target, or stops growing.
Result TarvoMeasureLCDLumEdgeEx_M(CALDATA_BLOCK& calData, double& dLumLCDdata);

// A colour channel less its dark offset, at least 0.
Result TarvoMeasureLCDRed_M(CALDATA_BLOCK& calData, double& dRedLCDdata);
Result TarvoMeasureLCDGreen_M(CALDATA_BLOCK& calData, double& dGreenLCDdata);
Result TarvoMeasureLCDBlue_M(CALDATA_BLOCK& calData, double& dBlueLCDdata);

inline constexpr auto TarvoMeasureLCDLumPeriod = PlainForm<TarvoMeasureLCDLumPeriod_M>;
inline constexpr auto TarvoMeasureLCDLumEdge = PlainForm<TarvoMeasureLCDLumEdge_M>;
inline constexpr auto TarvoMeasureLCDLum = PlainForm<TarvoMeasureLCDLum_M>;
inline constexpr auto TarvoMeasureLCDLumEdgeEx = PlainForm<TarvoMeasureLCDLumEdgeEx_M>;
inline constexpr auto TarvoMeasureLCDRed = PlainForm<TarvoMeasureLCDRed_M>;
inline constexpr auto TarvoMeasureLCDGreen = PlainForm<TarvoMeasureLCDGreen_M>;
inline constexpr auto TarvoMeasureLCDBlue = PlainForm<TarvoMeasureLCDBlue_M>;

}  // namespace Corvane::VOR
