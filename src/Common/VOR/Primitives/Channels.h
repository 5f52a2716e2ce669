#pragma once

#include "Common/VOR/Context.h"

// The commands that all kinds share, and the channel values made from them. Nothing here checks that the
// block is open, or clears the last measurement.
namespace Corvane::VOR {

/// Integrates all channels, and returns the red count.
Result TarvoMeasureRedChannel_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedData);
// What the last integration or simultaneous period measurement left.
Result TarvoMeasureGreenChannel_M(CALDATA_BLOCK& calData, std::uint32_t& ulGreenData);
Result TarvoMeasureBlueChannel_M(CALDATA_BLOCK& calData, std::uint32_t& ulBlueData);

/// In integration ticks.
Result TarvoGetIntegrationTime_M(CALDATA_BLOCK& calData, std::uint32_t& ulIntTime);
/// Reads what the instrument made of it back into `ulCurrentIntTime`. After a failure that is 0: unknown.
Result TarvoSetIntegrationTime_M(CALDATA_BLOCK& calData, std::uint32_t ulIntTime);

// One refresh period in clock ticks; 0 in steady light.
Result TarvoMeasurePeriod_M(CALDATA_BLOCK& calData, std::uint32_t& ulPeriod);
Result TarvoMeasurePeriod25uSecRes_M(CALDATA_BLOCK& calData, std::uint32_t& ulPeriod);
/// The same command, repeated while its echo is wrong. The fifth reply is taken as it is.
Result TarvoMeasurePeriodHighRes_M(CALDATA_BLOCK& calData, std::uint32_t& ulPeriod);

// The clock ticks that so many edges take.
Result TarvoMeasureRedPeriod_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedData, std::uint8_t ucNumPeriods);
Result TarvoMeasureGreenPeriod_M(CALDATA_BLOCK& calData, std::uint32_t& ulGreenData,
                                 std::uint8_t ucNumPeriods);
Result TarvoMeasureBluePeriod_M(CALDATA_BLOCK& calData, std::uint32_t& ulBlueData, std::uint8_t ucNumPeriods);

/// Times all channels at once, and returns red.
Result TarvoMeasureRGBPeriod_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedData, std::uint8_t ucRNum,
                               std::uint8_t ucGNum, std::uint8_t ucBNum);
// The same, with as many edges on every channel.
Result TarvoMeasureLumEdge_M(CALDATA_BLOCK& calData, std::uint32_t& ulData, std::uint8_t ucNumEdges);
Result RavikMeasureEdge_M(CALDATA_BLOCK& calData, std::uint32_t& ulEdgeData, std::uint8_t ucNumEdges);

// Whole readings. After a failure, the channels before it are filled.

Result FetchGreenAndBlue(CALDATA_BLOCK& calData, Counts& counts);
Result CountChannels(CALDATA_BLOCK& calData, Counts& counts);
Result TimeChannel(CALDATA_BLOCK& calData, std::size_t channel, std::uint8_t edges, std::uint32_t& ticks);
Result TimeChannelsInTurn(CALDATA_BLOCK& calData, PerChannel<std::uint8_t> edges, Counts& ticks);
Result TimeChannelsAtOnce(CALDATA_BLOCK& calData, PerChannel<std::uint8_t> edges, Counts& halfTicks);

/// Counts as they come; a one-channel meter fills the first. `VORERR_NOT_SUPPORTED` on kinds without any.
Result TarvoMeasureRawData_M(CALDATA_BLOCK& calData, Counts& ulRawData);

// Channel values by counting, also into `dRGBscaled`. `calHEXAR_LUM` gives counts per second. With
// `VORERR_NO_INT_TIME` the output is 0.
/// By the given way of counting all three channels.
Result ScaleCounts(CALDATA_BLOCK& calData, Result (*count)(CALDATA_BLOCK& calData, Counts& counts),
                   Vector3& dRGBdata);
Result TarvoMeasureRGBScaled_M(CALDATA_BLOCK& calData, Vector3& dRGBdata);
Result TarvoMeasureRGBScaledEx_M(CALDATA_BLOCK& calData, Vector3& dRGBdata);
/// The unscaled mean of `sNumMeasToAvg` counts.
Result TarvoMeasureRGBAvg_M(CALDATA_BLOCK& calData, Vector3& dRGBdata);

/// Channel values by timing one channel after the other, also into `dPerRGBscaled`. No dark offset is taken.
Result TarvoMeasureRGBbyPeriodScaled_M(CALDATA_BLOCK& calData, Vector3& dRGBdata, std::uint8_t ucRNum,
                                       std::uint8_t ucGNum, std::uint8_t ucBNum);

// The same through the active matrix, in the instrument's units.
Result TarvoMeasureXYZ_M(CALDATA_BLOCK& calData, Vector3& XYZdata);
Result TarvoMeasureXYZbyPeriod_M(CALDATA_BLOCK& calData, Vector3& XYZdata, std::uint8_t ucRNum,
                                 std::uint8_t ucGNum, std::uint8_t ucBNum);
Result TarvoMeasureXYZAvg_M(CALDATA_BLOCK& calData, Vector3& XYZdata, Vector3& dRGBdata,
                            std::int16_t sNumAvg);

inline constexpr auto TarvoMeasureRedChannel = PlainForm<TarvoMeasureRedChannel_M>;
inline constexpr auto TarvoMeasureGreenChannel = PlainForm<TarvoMeasureGreenChannel_M>;
inline constexpr auto TarvoMeasureBlueChannel = PlainForm<TarvoMeasureBlueChannel_M>;
inline constexpr auto TarvoGetIntegrationTime = PlainForm<TarvoGetIntegrationTime_M>;
inline constexpr auto TarvoSetIntegrationTime = PlainForm<TarvoSetIntegrationTime_M>;
inline constexpr auto TarvoMeasurePeriod = PlainForm<TarvoMeasurePeriod_M>;
inline constexpr auto TarvoMeasurePeriod25uSecRes = PlainForm<TarvoMeasurePeriod25uSecRes_M>;
inline constexpr auto TarvoMeasurePeriodHighRes = PlainForm<TarvoMeasurePeriodHighRes_M>;
inline constexpr auto TarvoMeasureRedPeriod = PlainForm<TarvoMeasureRedPeriod_M>;
inline constexpr auto TarvoMeasureGreenPeriod = PlainForm<TarvoMeasureGreenPeriod_M>;
inline constexpr auto TarvoMeasureBluePeriod = PlainForm<TarvoMeasureBluePeriod_M>;
inline constexpr auto TarvoMeasureRGBPeriod = PlainForm<TarvoMeasureRGBPeriod_M>;
inline constexpr auto TarvoMeasureLumEdge = PlainForm<TarvoMeasureLumEdge_M>;
inline constexpr auto RavikMeasureEdge = PlainForm<RavikMeasureEdge_M>;
inline constexpr auto TarvoMeasureRawData = PlainForm<TarvoMeasureRawData_M>;
inline constexpr auto TarvoMeasureRGBScaled = PlainForm<TarvoMeasureRGBScaled_M>;
inline constexpr auto TarvoMeasureRGBScaledEx = PlainForm<TarvoMeasureRGBScaledEx_M>;
inline constexpr auto TarvoMeasureRGBAvg = PlainForm<TarvoMeasureRGBAvg_M>;
inline constexpr auto TarvoMeasureRGBbyPeriodScaled = PlainForm<TarvoMeasureRGBbyPeriodScaled_M>;
inline constexpr auto TarvoMeasureXYZ = PlainForm<TarvoMeasureXYZ_M>;
inline constexpr auto TarvoMeasureXYZbyPeriod = PlainForm<TarvoMeasureXYZbyPeriod_M>;
inline constexpr auto TarvoMeasureXYZAvg = PlainForm<TarvoMeasureXYZAvg_M>;

}  // namespace Corvane::VOR
