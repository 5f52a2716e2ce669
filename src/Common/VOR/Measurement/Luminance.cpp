/*
 * Turns what a meter reads into luminance in the requested unit, and also hands out raw counts,
 * channel values and calibration factors. A reading starts with a check of the block and its kind,
 * then a rate comes either from counting edges over the integration time or from timing edges. The
 * dark offset comes off, a calibration factor gives foot-lamberts, and LuminanceIn converts them.
 * `calCHANNEL_1` is handed to vorChannel1Measure_M, three-range meters choose among their ranges,
 * and colorimeters supply Y. Rates are left in the header, so a new measurement overwrites those
 * of the last.
 */
#include "Common/VOR/Measurement/Luminance.h"

#include <algorithm>
#include <functional>

#include "Common/VOR/Measurement/LCD.h"
#include "Common/VOR/Measurement/SingleChannel.h"
#include "Common/VOR/Primitives/Channels.h"
#include "Common/VOR/Primitives/EdgeRates.h"
#include "Common/VOR/Primitives/Scaling.h"

namespace Corvane::VOR {
namespace {

/// Which of its four factors gives plain luminance on a `calCHANNEL_1`.
constexpr std::int16_t kLumFactor = 3;

using RateMeasurement = Result (*)(CALDATA_BLOCK& calData, double& rate);

/// In the order of the channels, which is that of `hxlum_gain`.
Vector3 RangeFactors(const CalibratorHeader& header) {
    return {header.dHighRangeCalFactor, header.dMidRangeCalFactor, header.dLowRangeCalFactor};
}

/// In foot-lamberts.
Result MeasureRanges(CALDATA_BLOCK& calData, Vector3& ranges) {
    // A channel value of 1 becomes one range factor here, which is why ChooseRange can use the
    // factors as the size of one count.
    VOR_TRY(TarvoMeasureRGBScaled_M(calData, ranges));
    std::ranges::transform(ranges, RangeFactors(calData.gCalHeader), ranges.begin(), std::multiplies{});
    return VOR_SUCCESS;
}

/// A lower range is finer, and holds until it saturates: until it lags more than one count of the next.
hxlum_gain ChooseRange(const CalibratorHeader& header, const Vector3& ranges) {
    const auto [high, mid, low] = ranges;
    // With a mid factor of 0.5 and a mid reading of 10, the low range holds down to 9.5: a low
    // reading of 9.6 is taken, one of 9.2 counts as saturated.
    if (mid - header.dMidRangeCalFactor <= low) {
        return HXLUM_LOW_RANGE;
    }
    // The same test one step up. The high range has nothing above it to be compared with, so it is
    // taken unchecked when both others lag.
    return high - header.dHighRangeCalFactor <= mid ? HXLUM_MID_RANGE : HXLUM_HIGH_RANGE;
}

/// Edges per second less the dark offset, into `dRGBscaled[0]`.
Result CountOneChannel(CALDATA_BLOCK& calData) {
    CalibratorHeader& header = calData.gCalHeader;
    // Tick length and integration time are both required before counting, because their product is
    // the divisor of the rate below.
    VOR_TRY(RequireIntegrationTick(calData));
    VOR_TRY(RequireIntegrationTime(calData));
    const auto count =
        kRedChannelKinds.Contains(header.gCalType) ? TarvoMeasureRedChannel_M : TarvoMeasureGreenChannel_M;
    // The count stays in the header, where vorAutoMeasureLuminance_M looks at it to decide whether
    // counting was good enough.
    VOR_TRY(count(calData, header.ulRawData[0]));
    // 50,000 edges over 1,000,000 ticks of 1 µs are 50,000 edges per second; a dark offset of 20
    // then leaves 49,980.
    const double rate = header.ulRawData[0] / (header.ulCurrentIntTime * header.dIntTimeResolution);
    header.dRGBscaled[0] = std::max(rate - header.dDarkCurrent[0], 0.0);
    return VOR_SUCCESS;
}

/// Leaves the rate less the dark offset in `rate`.
Result TimeLuminance(CALDATA_BLOCK& calData, RateMeasurement measure, double& rate, std::uint16_t units,
                     double& luminance) {
    const CalibratorHeader& header = calData.gCalHeader;
    // `rate` refers to a header field of the caller's choice, so the gross rate written here is
    // replaced by the net one on the next line.
    VOR_TRY(measure(calData, rate));
    rate = std::max(rate - header.dDarkCurrent[0], 0.0);
    // A gross rate of 120 with a dark offset of 20 and a factor of 0.05 gives 5 foot-lamberts
    // before conversion.
    return LuminanceIn(units, rate * header.dLumFactor, luminance);
}

// `measure` matters only to the one-channel kinds of `kRavikPlusKinds`. A `calCHANNEL_1` ignores
// it and is timed by its own procedure with the LCD factors.
Result MeasureByEdges(CALDATA_BLOCK& calData, RateMeasurement measure, std::uint16_t units,
                      double& luminance) {
    VOR_TRY(BeginAnyMeasurement(calData));
    if (calData.gCalHeader.gCalType == calCHANNEL_1) {
        return vorChannel1Measure_M(calData, units, MEASTYPE_LCD_SIM, kLumFactor, luminance);
    }
    VOR_TRY(RequireKind(calData, kRavikPlusKinds));
    return TimeLuminance(calData, measure, calData.gCalHeader.dEdgeRGBscaled[0], units, luminance);
}

// Each branch ends in foot-lamberts, so the caller converts once. A kind that fits none of the
// three groups is refused before anything is read.
Result CountFootLamberts(CALDATA_BLOCK& calData, double& luminance) {
    CalibratorHeader& header = calData.gCalHeader;
    Vector3 values{};
    if (kThreeRangeKinds.Contains(header.gCalType)) {
        VOR_TRY(MeasureRanges(calData, values));
        // The chosen range doubles as the index into `values`. Changing the order of the
        // enumerators or of RangeFactors alone would return the reading of a different range.
        header.gWhichGain = ChooseRange(header, values);
        luminance = values[header.gWhichGain];
    } else if (kRavikPlusKinds.Contains(header.gCalType)) {
        VOR_TRY(CountOneChannel(calData));
        luminance = header.dRGBscaled[0] * header.dLumFactor;
    } else {
        VOR_TRY(RequireKind(calData, kColourKinds));
        VOR_TRY(TarvoMeasureXYZ_M(calData, values));
        luminance = values[1];
    }
    return VOR_SUCCESS;
}

}  // namespace

// The kind picks the route. Only the last one, through CountFootLamberts, still needs converting
// here; the other two pass `Units` on.
Result vorMeasureLuminance_M(CALDATA_BLOCK& calData, std::uint16_t Units, double& dLum) {
    const CalibratorType kind = calData.gCalHeader.gCalType;
    VOR_TRY(BeginAnyMeasurement(calData));
    if (kind == calCHANNEL_1) {
        return vorChannel1Measure_M(calData, Units, MEASTYPE_CRT_FIXED, kLumFactor, dLum);
    }
    if (kLCDColourKinds.Contains(kind)) {
        dYxy colour;
        // The colour measurement already received `Units`, so its Y is returned as it is; a second
        // conversion would scale it twice.
        VOR_TRY(vorMeasureLCDYxy_M(calData, Units, colour));
        dLum = colour.Y;
        return VOR_SUCCESS;
    }
    double footLamberts = 0;
    VOR_TRY(CountFootLamberts(calData, footLamberts));
    return LuminanceIn(Units, footLamberts, dLum);
}

// Counting comes first, and its result decides whether to time instead. With 10 counts, one edge
// more or less already shifts the result by a tenth, whereas timing measures how long the edges
// take.
Result vorAutoMeasureLuminance_M(CALDATA_BLOCK& calData, std::uint16_t Units, double& dLum) {
    CalibratorHeader& header = calData.gCalHeader;
    if (header.gCalType == calCHANNEL_1) {
        return vorChannel1Measure_M(calData, Units, MEASTYPE_CRT_AUTODARK, kLumFactor, dLum);
    }
    VOR_TRY(BeginMeasurement(calData, kRavikPlusKinds));
    VOR_TRY(CountOneChannel(calData));
    if (IsTooFewCounts(header, header.ulRawData[0])) {
        // The timed rate goes to `dEdgeRGBscaled[0]`, so `dRGBscaled[0]` still holds the rate from
        // the count that was rejected.
        return TimeLuminance(calData, TarvoMeasureLCDLumEdge_M, header.dEdgeRGBscaled[0], Units, dLum);
    }
    return LuminanceIn(Units, header.dRGBscaled[0] * header.dLumFactor, dLum);
}

// Works on a local copy, so `dLum` changes only when all three ranges have been measured and
// converted.
Result vorMeasureHxLuminance_M(CALDATA_BLOCK& calData, std::uint16_t Units, Vector3& dLum) {
    VOR_TRY(BeginMeasurement(calData, kThreeRangeKinds));
    Vector3 ranges{};
    VOR_TRY(MeasureRanges(calData, ranges));
    for (double& range : ranges) {
        VOR_TRY(LuminanceIn(Units, range, range));
    }
    dLum = ranges;
    return VOR_SUCCESS;
}

// Same path as the edge forms, but the net rate is kept in `dPerRGBscaled[0]`, and `calCHANNEL_1`
// gets no route of its own.
Result vorMeasureLCDLuminancePeriod_M(CALDATA_BLOCK& calData, std::uint16_t Units, double& dLum) {
    VOR_TRY(BeginMeasurement(calData, kRavikPlusKinds));
    return TimeLuminance(calData, TarvoMeasureLCDLumPeriod_M, calData.gCalHeader.dPerRGBscaled[0], Units,
                         dLum);
}

Result vorMeasureLCDLuminanceEdge_M(CALDATA_BLOCK& calData, std::uint16_t Units, double& dLum) {
    return MeasureByEdges(calData, TarvoMeasureLCDLumEdge_M, Units, dLum);
}

Result vorMeasureLCDLuminanceEdgeEx_M(CALDATA_BLOCK& calData, std::uint16_t Units, double& dLum) {
    return MeasureByEdges(calData, TarvoMeasureLCDLumEdgeEx_M, Units, dLum);
}

Result vorMeasureLCDLuminance_M(CALDATA_BLOCK& calData, std::uint16_t Units, double& dLum) {
    return vorMeasureLCDLuminanceEdge_M(calData, Units, dLum);
}

// No dark offset, scaling or unit is applied here.
Result vorMeasureRawData_M(CALDATA_BLOCK& calData, Counts& ulData) {
    VOR_TRY(BeginAnyMeasurement(calData));
    return TarvoMeasureRawData_M(calData, ulData);
}

Result vorMeasureRawDataScaled_M(CALDATA_BLOCK& calData, Vector3& dRawDataScaled) {
    CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(BeginAnyMeasurement(calData));
    // These kinds yield three channel values at once. The kinds handled below have a single value,
    // and the other two elements of `dRawDataScaled` keep what the caller had in them.
    if ((kColourKinds | kThreeRangeKinds | KindSet{calZENDRA}).Contains(header.gCalType)) {
        return TarvoMeasureRGBScaled_M(calData, dRawDataScaled);
    }
    VOR_TRY(RequireKind(calData, kRavikPlusKinds | KindSet{calRAVIK, calTARVO_LCD_LUM}));
    // Both branches leave their result in `dRGBscaled[0]`, from which it is copied out once the
    // measurement has succeeded.
    VOR_TRY(header.gCalType == calTARVO_LCD_LUM ? TarvoMeasureLCDLum_M(calData, header.dRGBscaled[0])
                                                : CountOneChannel(calData));
    dRawDataScaled[0] = header.dRGBscaled[0];
    return VOR_SUCCESS;
}

Result vorMeasureLCDRawDataScaled_M(CALDATA_BLOCK& calData, double& dRawDataScaled) {
    VOR_TRY(BeginMeasurement(calData, kRavikPlusKinds | KindSet{calRAVIK, calTARVO_LCD_LUM}));
    double& rate = calData.gCalHeader.dEdgeRGBscaled[0];
    VOR_TRY(TarvoMeasureLCDLumEdgeEx_M(calData, rate));
    // Not held at 0 as in TimeLuminance: a rate of 15 with a dark offset of 20 gives -5. `rate`
    // refers to the header, which therefore keeps the net value too.
    rate -= calData.gCalHeader.dDarkCurrent[0];
    dRawDataScaled = rate;
    return VOR_SUCCESS;
}

// Answers from the header alone after checking the kind, without a measurement.
Result vorReturnHxLumCalFactors_M(const CALDATA_BLOCK& calData, Vector3& dCalFactors) {
    VOR_TRY(RequireKind(calData, kThreeRangeKinds));
    dCalFactors = RangeFactors(calData.gCalHeader);
    return VOR_SUCCESS;
}

Result vorReturnLumCalFactor_M(const CALDATA_BLOCK& calData, double& dCalFactor) {
    VOR_TRY(RequireKind(calData, {calTARVO_LCD_LUM}));
    dCalFactor = calData.gCalHeader.dLumFactor;
    return VOR_SUCCESS;
}

}  // namespace Corvane::VOR
