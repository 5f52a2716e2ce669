/*
 * Converts counts and clock ticks into channel values, and those through a calibration matrix into
 * colour and luminance. Counted values are rescaled from the current integration time to the
 * calibration time, while timed ones are worked out as the edges that would fit into it, so both
 * ways end on one scale. The `Require` functions guard the divisors and have to be called first,
 * because the arithmetic does not test them again. Results are checked for being finite before
 * they are written.
 */
#include "Common/VOR/Primitives/Scaling.h"

#include <algorithm>
#include <cmath>

#include "Common/ColorLib/Matrix.h"
#include "Platform/SaturatingCast.h"

namespace Corvane::VOR {
namespace {

constexpr std::size_t kOrder = kChannels.size();

bool CountsBothFlanks(const CalibratorHeader& header) {
    return header.sTarvoVersion == 519 || header.sTarvoVersion == 520 || kV5Kinds.Contains(header.gCalType);
}

// Seconds per edge are ticks per edge times the clock period. For 50 edges in 1000000 ticks of 1
// µs that is 0.02 s, so one second holds 50 edges. The test keeps an unlit channel from dividing
// by zero.
double EdgesWithin(double seconds, const CalibratorHeader& header, double ticks, double edges) {
    return ticks > 0 && edges > 0 ? seconds / ((ticks / edges) * header.dMeasResolution) : 0;
}

double InUnits(std::uint16_t units, double value, double metricFactor) {
    return units == kMetricUnits ? value * metricFactor : value;
}

}  // namespace

std::uint32_t RoundToTicks(double value) {
    return SaturatingCast<std::uint32_t>(value + 0.5);
}

// Written as "greater than 0" so that a NaN fails too, as does a negative period.
Result RequireClockPeriod(const CALDATA_BLOCK& calData) {
    return calData.gCalHeader.dMeasResolution > 0 ? VOR_SUCCESS : VORERR_CAL_WORDS;
}

Result RequireIntegrationTick(const CALDATA_BLOCK& calData) {
    return calData.gCalHeader.dIntTimeResolution > 0 ? VOR_SUCCESS : VORERR_CAL_WORDS;
}

Result RequireIntegrationTime(const CALDATA_BLOCK& calData) {
    return calData.gCalHeader.ulCurrentIntTime != 0 ? VOR_SUCCESS : VORERR_NO_INT_TIME;
}

// The divisor is a double so that an odd count keeps its half: 101 flanks are 50.5 edges.
double EdgesCounted(const CalibratorHeader& header, std::size_t channel) {
    return header.ulRawData[channel] / (CountsBothFlanks(header) ? 2.0 : 1.0);
}

// 100 edges in half the calibration time give 200. The product is formed in double, so it cannot
// overflow as an integer would. `RequireIntegrationTime` must have passed, or the division is by
// zero.
double CountValue(const CalibratorHeader& header, std::size_t channel) {
    return EdgesCounted(header, channel) * header.ulCalIntTime[channel] / header.ulCurrentIntTime;
}

// The limit itself is still too few: with `usPeriods` at 20, a count of 15 is rejected and 16 is
// enough.
bool IsTooFewCounts(const CalibratorHeader& header, std::uint32_t count) {
    return count <= 0.75 * header.usPeriods;
}

double EdgeRate(const CalibratorHeader& header, double ticks, double edges) {
    return EdgesWithin(1, header, ticks, edges);
}

double EquivalentCount(const CalibratorHeader& header, std::size_t channel, double ticks, double edges) {
    return EdgesWithin(header.dCalIntTimeSecs[channel], header, ticks, edges);
}

double PeriodValue(const CalibratorHeader& header, std::size_t channel, double ticks, double edges) {
    const double value = EquivalentCount(header, channel, ticks, edges) - header.dDarkCurrent[channel];
    return value > 0 ? value : kLeastChannelValue;
}

std::uint16_t PlanEdges(const CalibratorHeader& header, std::uint32_t ticksOfOneEdge, EdgeLimit limit) {
    if (ticksOfOneEdge == 0) {
        return limit.fallback;
    }
    // An edge that lasts more than twice the target would round to 0 edges, hence the minimum of
    // 1.
    const std::uint32_t edges = std::max(RoundToTicks(header.dLCDPeriodTarget / ticksOfOneEdge), 1U);
    // Too large a number takes the fallback, not the maximum: 70000 edges become 2000 under
    // `kWordEdges`.
    return edges <= limit.most ? static_cast<std::uint16_t>(edges) : limit.fallback;
}

Result ApplyMatrix(const Matrix3& matrix, const Vector3& channels, Vector3& XYZ) {
    // The separate product leaves `XYZ` untouched on failure, and lets a caller pass the same
    // vector as input and output.
    Vector3 product{};
    if (ColorLib::MatMult(matrix, kOrder, kOrder, channels, kOrder, 1, product) != 0 ||
        !std::ranges::all_of(product, [](double value) { return std::isfinite(value); })) {
        return VORERR_MATRIX;
    }
    XYZ = product;
    return VOR_SUCCESS;
}

Result YxyFromXYZ(const Vector3& XYZ, std::uint16_t Units, dYxy& Yxy, double metricFactor) {
    const auto [X, Y, Z] = XYZ;
    const double sum = X + Y + Z;
    if (!std::isfinite(sum)) {
        return VORERR_MATRIX;
    }
    if (sum == 0) {
        Yxy = {.Y = Y};
        return VORERR_ZERO_SUM;
    }
    // Only Y depends on the unit; the chromaticities are ratios. X, Y and Z of 20, 20 and 10 give
    // 0.4, 0.4 and 0.2.
    Yxy = {InUnits(Units, Y, metricFactor), X / sum, Y / sum, Z / sum};
    return VOR_SUCCESS;
}

Result YxyFromChannels(const CALDATA_BLOCK& calData, const Vector3& channels, std::uint16_t Units,
                       dYxy& Yxy) {
    Vector3 XYZ{};
    VOR_TRY(ApplyMatrix(calData.gCalHeader.dMatrix, channels, XYZ));
    return YxyFromXYZ(XYZ, Units, Yxy);
}

Result LuminanceIn(std::uint16_t Units, double footLamberts, double& luminance) {
    if (!std::isfinite(footLamberts)) {
        return VORERR_MATRIX;
    }
    luminance = InUnits(Units, footLamberts, kCandelasPerFootLambert);
    return VOR_SUCCESS;
}

Result TarvoDetermineEquivalentRGBValues_M(const CALDATA_BLOCK& calData, dXYZ dXYZsource, dRGB& dRGBresult) {
    // `Invert` works in place, so it gets a copy and the block keeps its active matrix.
    Matrix3 inverse = calData.gCalHeader.dMatrix;
    ColorLib::Invert(inverse, kOrder);
    Vector3 channels{};
    VOR_TRY(ApplyMatrix(inverse, {dXYZsource.X, dXYZsource.Y, dXYZsource.Z}, channels));
    dRGBresult = ToRGB(channels);
    return VOR_SUCCESS;
}

Result TarvoDetermineEquivalentRGBValuesEx_M(const CALDATA_BLOCK& calData, const dXYZ& dXYZsource,
                                             dRGB& dRGBresult) {
    return TarvoDetermineEquivalentRGBValues_M(calData, dXYZsource, dRGBresult);
}

Result TarvoConvertRGBToYxyThroughMatrix_M(const dRGB& dRGBvalues, dYxy& dYxyResult) {
    constexpr std::uint16_t kInstrumentUnits = 0;
    VOR_TRY(YxyFromChannels(allocatedBlock(), {dRGBvalues.R, dRGBvalues.G, dRGBvalues.B}, kInstrumentUnits,
                            dYxyResult));
    // Derives z from the other two instead of from Z. A zero sum returns before this line, with
    // the result already written by `YxyFromXYZ`.
    dYxyResult.z = 1 - (dYxyResult.x + dYxyResult.y);
    return VOR_SUCCESS;
}

}  // namespace Corvane::VOR
