/*
 * Measures the colour of a patch by a method chosen from the kind of instrument, and converts a
 * colour back into channel values. The measuring functions form a chain: `vorAutoMeasureYxy_M`
 * synchronises some kinds and calls `vorMeasureYxyEx_M`, which averages, times dark channels or
 * falls back to `vorMeasureYxy_M`. Each of them checks the block again, as each can also be called
 * on its own. `vorDarkMeasureYxy_M` stands apart and only times edges.
 */
#include "Common/VOR/Measurement/CRT.h"

#include "Common/VOR/Measurement/Averaging.h"
#include "Common/VOR/Measurement/ByMeasureType.h"
#include "Common/VOR/Measurement/LCD.h"
#include "Common/VOR/Measurement/Passes.h"
#include "Common/VOR/Measurement/Synchronisation.h"
#include "Common/VOR/Primitives/Channels.h"

namespace Corvane::VOR {
namespace {

Result CountYxy(CALDATA_BLOCK& calData, std::uint16_t units, dYxy& Yxy) {
    Vector3 XYZ{};
    VOR_TRY(TarvoMeasureXYZ_M(calData, XYZ));
    return YxyFromXYZ(XYZ, units, Yxy);
}

Result RGBFromYxy(const CALDATA_BLOCK& calData, KindSet kinds, std::uint16_t units, const dYxy& colour,
                  dRGB& RGB) {
    VOR_TRY(RequireOpenKind(calData, kinds));
    if (colour.y == 0) {
        return VORERR_RANGE;
    }
    // The channel values are worked out from foot-lamberts, so metric input is converted first and
    // any other unit is taken as it is. The next line inverts the chromaticity formulas: x 0.3, y
    // 0.6 and Y 30 give X = 0.3 * 30 / 0.6 = 15 and Z = 0.1 * 30 / 0.6 = 5. It divides by y, hence
    // the check above.
    const double Y = units == kMetricUnits ? colour.Y / kCandelasPerFootLambert : colour.Y;
    const dXYZ XYZ{colour.x * Y / colour.y, Y, (1 - colour.x - colour.y) * Y / colour.y};
    return TarvoDetermineEquivalentRGBValues_M(calData, XYZ, RGB);
}

}  // namespace

Result vorAutoMeasureYxy_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& YxyData) {
    const CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(BeginAnyMeasurement(calData));
    // This kind leaves the chain here. The calibration in use decides: the CRT one synchronises
    // and counts, any other times all channels at once.
    if (header.gCalType == calRAVIK_5_CL) {
        const measure_type type =
            header.gWhichCalData == WHICHCAL_CRT ? MEASTYPE_CRT_AUTOFREQ : MEASTYPE_LCD_SIM;
        return vorV5Measure_M(calData, Units, type, YxyData);
    }
    // The Solen kinds are not in this set because `vorMeasureYxyEx_M` finds their refresh itself.
    // `calTARVO_LCD` is not either: it passes down the chain to `vorMeasureLCDYxy_M`, which does
    // not count.
    if (KindSet{calTARVO_2, calTARVO_3, calTARVO_4, calRAVIK_5_C}.Contains(header.gCalType)) {
        VOR_TRY(Synchronise(calData));
    }
    return vorMeasureYxyEx_M(calData, Units, YxyData);
}

Result vorMeasureYxyEx_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& YxyData) {
    const CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(BeginAnyMeasurement(calData));
    if (kSolenKinds.Contains(header.gCalType)) {
        VOR_TRY(FindRefresh(calData));
        return MeasureAveragedYxy(calData, Units, YxyData);
    }
    if (KindSet{calTARVO_4, calRAVIK_5_C}.Contains(header.gCalType)) {
        // Leaves its result in `dRGBscaled`, which the next line converts, so the two must stay
        // together.
        VOR_TRY(CountAndTimeDarkChannels(calData, kCommonCommands));
        return YxyFromChannels(calData, header.dRGBscaled, Units, YxyData);
    }
    return vorMeasureYxy_M(calData, Units, YxyData);
}

Result vorMeasureYxy_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& YxyData) {
    VOR_TRY(BeginAnyMeasurement(calData));
    if (kLCDColourKinds.Contains(calData.gCalHeader.gCalType)) {
        return vorMeasureLCDYxy_M(calData, Units, YxyData);
    }
    // `BeginAnyMeasurement` is given no set of kinds, so instruments that cannot measure colour
    // have to be turned away here.
    VOR_TRY(RequireKind(calData, kColourKinds));
    return CountYxy(calData, Units, YxyData);
}

Result vorDarkMeasureYxy_M(CALDATA_BLOCK& calData, std::uint16_t Units, std::uint8_t ucRedPer,
                           std::uint8_t ucGreenPer, std::uint8_t ucBluePer, std::int16_t sDarkFlag,
                           dYxy& YxyData) {
    CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(BeginMeasurement(calData, kPeriodKinds));
    VOR_TRY(RequireClockPeriod(calData));
    const PerChannel<std::uint8_t> edges{ucRedPer, ucGreenPer, ucBluePer};
    // Each way has its own set of header fields: the `Per` ones for channels timed in turn, the
    // `Edge` ones for all at once. The edge counts are stored before the timing, so they stay
    // changed even if it fails. Only the simultaneous ticks need `kSimultaneousTickFactor` to
    // become channel values.
    if (sDarkFlag == 0) {
        header.ucPerNumCounts = edges;
        VOR_TRY(TimeChannelsInTurn(calData, edges, header.ulPerRawData));
        header.dPerRGBscaled = PeriodValues(header, header.ulPerRawData, edges);
        return YxyFromChannels(calData, header.dPerRGBscaled, Units, YxyData);
    }
    header.ucEdgeNumCounts = edges;
    VOR_TRY(TimeChannelsAtOnce(calData, edges, header.ulEdgeRawData));
    header.dEdgeRGBscaled = PeriodValues(header, header.ulEdgeRawData, edges, kSimultaneousTickFactor);
    return YxyFromChannels(calData, header.dEdgeRGBscaled, Units, YxyData);
}

Result vorGetRGBvaluesFromYxy_M(const CALDATA_BLOCK& calData, std::uint16_t usUnits, dYxy dYxySource,
                                dRGB& dRGBResult) {
    return RGBFromYxy(calData, kColourKinds, usUnits, dYxySource, dRGBResult);
}

Result vorGetRGBvaluesFromYxyEx_M(const CALDATA_BLOCK& calData, std::uint16_t usUnits, const dYxy& dYxySource,
                                  dRGB& dRGBResult) {
    // The same conversion, open to one more kind.
    return RGBFromYxy(calData, kColourKinds | KindSet{calZENDRA}, usUnits, dYxySource, dRGBResult);
}

}  // namespace Corvane::VOR
