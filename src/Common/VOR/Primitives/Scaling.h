#pragma once

#include "Common/VOR/Context.h"

// The arithmetic between an instrument's raw numbers and a result. Nothing here talks to the instrument.
namespace Corvane::VOR {

/// The factor that the instruments were calibrated with, 10.76 / 3.14159265. The exact one is 0.04 % larger.
inline constexpr double kCandelasPerFootLambert = 3.425014379251237;
inline constexpr double kLuxPerFootCandle = 10.76;

/// The simultaneous period commands report half of the clock ticks that passed.
inline constexpr double kSimultaneousTickFactor = 2;

/// Stands in for a channel value at or below its dark offset, so that darkness still has a chromaticity.
inline constexpr double kLeastChannelValue = 0.0001;

/// To the nearest whole number. Saturates.
std::uint32_t RoundToTicks(double value);

inline dRGB ToRGB(const Vector3& channels) {
    return {channels[kRed], channels[kGreen], channels[kBlue]};
}

/// `VORERR_CAL_WORDS` for an instrument whose `dMeasResolution` is unknown.
Result RequireClockPeriod(const CALDATA_BLOCK& calData);
/// The same for `dIntTimeResolution`.
Result RequireIntegrationTick(const CALDATA_BLOCK& calData);
/// `VORERR_NO_INT_TIME` while `ulCurrentIntTime` is 0.
Result RequireIntegrationTime(const CALDATA_BLOCK& calData);

// Counting. These need the integration time.

/// `ulRawData` of a channel as edges: some instruments count both flanks.
double EdgesCounted(const CalibratorHeader& header, std::size_t channel);
/// The same, as if counted over the channel's calibration time.
double CountValue(const CalibratorHeader& header, std::size_t channel);
/// Whether a count is too small for a good result, so that the channel had better be timed.
bool IsTooFewCounts(const CalibratorHeader& header, std::uint32_t count);

// Timing. These need the clock period. No ticks or no edges mean an unlit channel, whose rate is 0.

/// Edges per second.
double EdgeRate(const CalibratorHeader& header, double ticks, double edges);
/// Edges within the channel's calibration time.
double EquivalentCount(const CalibratorHeader& header, std::size_t channel, double ticks, double edges);
/// The same less the channel's dark offset; `kLeastChannelValue` if nothing is left.
double PeriodValue(const CalibratorHeader& header, std::size_t channel, double ticks, double edges);
/// The same for all three channels, each of whose ticks stands for `tickFactor` clock ticks.
template <typename Ticks, typename Edges>
Vector3 PeriodValues(const CalibratorHeader& header, const PerChannel<Ticks>& ticks,
                     const PerChannel<Edges>& edges, double tickFactor = 1) {
    Vector3 values{};
    for (const std::size_t channel : kChannels) {
        values[channel] = PeriodValue(header, channel, tickFactor * ticks[channel], edges[channel]);
    }
    return values;
}

/// How many edges a command can ask for, and how many it asks for when that is not enough or no edge came.
struct EdgeLimit {
    std::uint16_t most;
    std::uint16_t fallback;
};
inline constexpr EdgeLimit kByteEdges{255, 255};
inline constexpr EdgeLimit kWordEdges{65535, 2000};

/// How many edges last `dLCDPeriodTarget`, from the ticks that one took. At least 1.
std::uint16_t PlanEdges(const CalibratorHeader& header, std::uint32_t ticksOfOneEdge, EdgeLimit limit);

// Results. Each is `VORERR_MATRIX`, and writes nothing, if an erased calibration leaves it without a finite
// value.

Result ApplyMatrix(const Matrix3& matrix, const Vector3& channels, Vector3& XYZ);

/// Writes also for `VORERR_ZERO_SUM`.
Result YxyFromXYZ(const Vector3& XYZ, std::uint16_t Units, dYxy& Yxy,
                  double metricFactor = kCandelasPerFootLambert);

/// Both steps, with the active matrix.
Result YxyFromChannels(const CALDATA_BLOCK& calData, const Vector3& channels, std::uint16_t Units, dYxy& Yxy);

Result LuminanceIn(std::uint16_t Units, double footLamberts, double& luminance);

/// The channel values that the active matrix maps onto that colour.
Result TarvoDetermineEquivalentRGBValues_M(const CALDATA_BLOCK& calData, dXYZ dXYZsource, dRGB& dRGBresult);
Result TarvoDetermineEquivalentRGBValuesEx_M(const CALDATA_BLOCK& calData, const dXYZ& dXYZsource,
                                             dRGB& dRGBresult);

// Both forms use the active matrix of `allocatedBlock`, and leave the instrument's units.
Result TarvoConvertRGBToYxyThroughMatrix_M(const dRGB& dRGBvalues, dYxy& dYxyResult);
inline constexpr auto TarvoConvertRGBToYxyThroughMatrix = TarvoConvertRGBToYxyThroughMatrix_M;

inline constexpr auto TarvoDetermineEquivalentRGBValues = PlainForm<TarvoDetermineEquivalentRGBValues_M>;
inline constexpr auto TarvoDetermineEquivalentRGBValuesEx = PlainForm<TarvoDetermineEquivalentRGBValuesEx_M>;

}  // namespace Corvane::VOR
