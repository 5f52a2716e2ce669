#pragma once

#include "Common/VOR/Context.h"

// The W and the time-out command set. They share opcodes, so the caller chooses by kind and firmware. To the
// Solen kinds the same opcodes mean writes, so for those every command here is `VORERR_NOT_SUPPORTED`.
namespace Corvane::VOR {

// The W set: up to 65535 edges.

/// For `TarvoMeasureRGBEdgeW`.
Result TarvoSetNumEdgesForMeasW_M(CALDATA_BLOCK& calData, std::uint8_t ucChannel, std::uint16_t usNumEdges);
Result TarvoGetNumEdgesForMeasW_M(CALDATA_BLOCK& calData, std::uint8_t ucChannel, std::uint16_t& usNumEdges);

Result TarvoMeasureRedPeriodW_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedData, std::uint16_t usNumPeriods);
Result TarvoMeasureGreenPeriodW_M(CALDATA_BLOCK& calData, std::uint32_t& ulGreenData,
                                  std::uint16_t usNumPeriods);
Result TarvoMeasureBluePeriodW_M(CALDATA_BLOCK& calData, std::uint32_t& ulBlueData,
                                 std::uint16_t usNumPeriods);

// Each measures all channels and returns red. Green and blue are fetched as on any other kind.
Result TarvoMeasureRedChannelW_M(CALDATA_BLOCK& calData, sync_type Sync, std::uint32_t& ulRedData);
Result TarvoMeasureRGBEdgeW_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedData);

/// `TarvoMeasureRedChannelW` for a caller that has no use for red, so that its reply is not judged.
Result IntegrateW(CALDATA_BLOCK& calData, sync_type sync);

// Whole readings. After a failure, the channels before it are filled.
Result CountChannelsW(CALDATA_BLOCK& calData, Counts& counts);
Result TimeChannelsAtOnceW(CALDATA_BLOCK& calData, PerChannel<std::uint16_t> edges, Counts& halfTicks);

// Like their namesakes without W. `VORERR_FAILED` except on the V5 kinds.
Result TarvoMeasureRGBScaledW_M(CALDATA_BLOCK& calData, Vector3& dRGBdata);
Result TarvoMeasureXYZW_M(CALDATA_BLOCK& calData, Vector3& XYZdata);

// The time-out set. Each reply also tells how many of the channel's edges did not come, which is no failure.

/// Times all channels at once, for at most `ucTO` times 4.19 s.
Result TarvoMeasureRGBEdgeTO_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedData, std::uint8_t& ucRedEdges,
                               std::uint8_t ucRNum, std::uint8_t ucGNum, std::uint8_t ucBNum,
                               std::uint8_t ucTO);
Result TarvoGetGreenDataTO_M(CALDATA_BLOCK& calData, std::uint32_t& ulGreenData, std::uint8_t& ucGreenEdges);
Result TarvoGetBlueDataTO_M(CALDATA_BLOCK& calData, std::uint32_t& ulBlueData, std::uint8_t& ucBlueEdges);

inline constexpr auto TarvoSetNumEdgesForMeasW = PlainForm<TarvoSetNumEdgesForMeasW_M>;
inline constexpr auto TarvoGetNumEdgesForMeasW = PlainForm<TarvoGetNumEdgesForMeasW_M>;
inline constexpr auto TarvoMeasureRedPeriodW = PlainForm<TarvoMeasureRedPeriodW_M>;
inline constexpr auto TarvoMeasureGreenPeriodW = PlainForm<TarvoMeasureGreenPeriodW_M>;
inline constexpr auto TarvoMeasureBluePeriodW = PlainForm<TarvoMeasureBluePeriodW_M>;
inline constexpr auto TarvoMeasureRedChannelW = PlainForm<TarvoMeasureRedChannelW_M>;
inline constexpr auto TarvoMeasureRGBEdgeW = PlainForm<TarvoMeasureRGBEdgeW_M>;
inline constexpr auto TarvoMeasureRGBScaledW = PlainForm<TarvoMeasureRGBScaledW_M>;
inline constexpr auto TarvoMeasureXYZW = PlainForm<TarvoMeasureXYZW_M>;
inline constexpr auto TarvoMeasureRGBEdgeTO = PlainForm<TarvoMeasureRGBEdgeTO_M>;
inline constexpr auto TarvoGetGreenDataTO = PlainForm<TarvoGetGreenDataTO_M>;
inline constexpr auto TarvoGetBlueDataTO = PlainForm<TarvoGetBlueDataTO_M>;

}  // namespace Corvane::VOR
