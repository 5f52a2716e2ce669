/*
 * Finds the refresh rate of a screen and sets the integration time to a whole number of its
 * periods. Two flags in `usITStatusFlag` carry the state: one says that the refresh has been
 * measured, the other that the integration time matches it. Setters clear the second flag, and
 * Synchronise later does only the work that the flags show to be outstanding. Frequency and number
 * of periods stay in the header, so the time can be set again without a new refresh measurement.
 */
#include "Common/VOR/Measurement/Synchronisation.h"

#include <limits>

#include "Common/VOR/Primitives/Channels.h"
#include "Common/VOR/Primitives/Scaling.h"
#include "Common/VOR/Primitives/Solen.h"

namespace Corvane::VOR {
namespace {

// Kinds that can measure the refresh. Synchronise gives the others a fixed time.
constexpr KindSet kRefreshKinds =
    kPeriodKinds | kThreeRangeKinds | KindSet{calTARVO_3, calSOLEN_4, calSOLEN_RGB, calRAVIK_3E};
constexpr KindSet kIntegratingKinds =
    kColourKinds | kRavikPlusKinds | kThreeRangeKinds | KindSet{calRAVIK, calCHANNEL_1};
constexpr KindSet kNumPeriodsKinds = kPeriodKinds | kRavikPlusKinds;

constexpr double kAssumedRefreshHz = 60;

bool HasFlag(const CalibratorHeader& header, std::uint16_t flag) {
    return (header.usITStatusFlag & flag) != 0;
}

void ClearFlag(CalibratorHeader& header, std::uint16_t flag) {
    header.usITStatusFlag = static_cast<std::uint16_t>(header.usITStatusFlag & ~flag);
}

// Written so that a NaN fails both comparisons and is refused too. Call it before RoundToTicks,
// whose result has to fit 32 bits.
Result RequireCountable(double ticks) {
    return ticks >= 0 && ticks <= std::numeric_limits<std::uint32_t>::max() ? VOR_SUCCESS : VORERR_RANGE;
}

/// The mean, in seconds. Notes its frequency in `dMonFreq`.
Result MeasureRefreshPeriod(CALDATA_BLOCK& calData, double& period) {
    CalibratorHeader& header = calData.gCalHeader;
    // The number of readings is also the divisor of the mean, so it must be at least 1.
    if (header.sNumMeasForFreq < 1) {
        return VORERR_RANGE;
    }
    // Relies on the order of the kind enumerators: those before `calTARVO_4` use the plain
    // reading.
    const auto read = header.gCalType < calTARVO_4 ? TarvoMeasurePeriod_M : TarvoMeasurePeriodHighRes_M;
    double sum = 0;
    for (int i = 0; i < header.sNumMeasForFreq; ++i) {
        std::uint32_t ticks = 0;
        VOR_TRY(read(calData, ticks));
        // A single reading of 0 rejects the whole series. `dMonFreq` has not been touched yet, so
        // the last refresh found remains available as a fallback.
        if (ticks == 0) {
            return VORERR_NO_REFRESH;
        }
        sum += ticks;
    }
    VOR_TRY(RequireClockPeriod(calData));
    // Three readings of 16,667 ticks of 1 µs average 0.016667 s, which is about 60 Hz.
    period = sum * header.dMeasResolution / header.sNumMeasForFreq;
    header.dMonFreq = 1 / period;
    return VOR_SUCCESS;
}

Result IntegrateOver(CALDATA_BLOCK& calData, std::uint16_t periods, double secondsPerPeriod) {
    CalibratorHeader& header = calData.gCalHeader;
    // Cleared first and set again only at the end, so a failure in between leaves the time marked
    // as not matching.
    ClearFlag(header, kIntTimeSynchronised);
    VOR_TRY(RequireIntegrationTick(calData));
    // 100 periods of 1/60 s in ticks of 1 µs come to about 1.67 million.
    const double ticks = periods * (secondsPerPeriod / header.dIntTimeResolution);
    VOR_TRY(RequireCountable(ticks));
    header.usPeriods = periods;
    VOR_TRY(TarvoSetIntegrationTime_M(calData, RoundToTicks(ticks)));
    header.usITStatusFlag |= kIntTimeSynchronised;
    return VOR_SUCCESS;
}

// One kind takes the period in integration ticks, the other the frequency from `dMonFreq`, so
// MeasureRefreshPeriod must have run. For the rest there is nothing to tune.
Result TunePLL(CALDATA_BLOCK& calData, double period) {
    const CalibratorHeader& header = calData.gCalHeader;
    if (header.gCalType == calSOLEN_4) {
        return SolenSetPLLPeriod_M(calData, RoundToTicks(period / header.dIntTimeResolution));
    }
    return header.gCalType == calSOLEN_RGB ? SolenSetPLLPeriodEx_M(calData, header.dMonFreq) : VOR_SUCCESS;
}

}  // namespace

Result vorMeasMonFreqAndSetIntTime_M(CALDATA_BLOCK& calData, std::uint16_t usNumFields, double& dMonFreq) {
    CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(RequireOpenKind(calData, kRefreshKinds));
    const std::uint16_t periods = usNumFields != 0 ? usNumFields : kDefaultRefreshPeriods;
    double period = 0;
    // Kept instead of returned at once, because missing refresh still needs an integration time.
    const Result measured = MeasureRefreshPeriod(calData, period);
    if (measured == VORERR_NO_REFRESH) {
        dMonFreq = 0;
        ClearFlag(header, kRefreshMeasured);
        // The argument was set to 0 above, but the header's `dMonFreq` still holds the last
        // refresh found; 60 Hz is assumed only if that is 0.
        VOR_TRY(IntegrateOver(calData, periods,
                              1 / (header.dMonFreq != 0 ? header.dMonFreq : kAssumedRefreshHz)));
    }
    // Missing refresh is reported here as well, after the fallback time has been set.
    VOR_TRY(measured);
    dMonFreq = header.dMonFreq;
    header.usITStatusFlag |= kRefreshMeasured;
    VOR_TRY(IntegrateOver(calData, periods, period));
    return TunePLL(calData, period);
}

// Updates the header's frequency but sets neither flag, so an automatic measurement that does not
// know the refresh still looks for it.
Result vorMeasureMonitorFrequency_M(CALDATA_BLOCK& calData, double& dMonFreq) {
    VOR_TRY(RequireOpenKind(calData, kRefreshKinds));
    double period = 0;
    const Result measured = MeasureRefreshPeriod(calData, period);
    if (measured == VORERR_NO_REFRESH) {
        dMonFreq = 0;
    }
    VOR_TRY(measured);
    dMonFreq = calData.gCalHeader.dMonFreq;
    return TunePLL(calData, period);
}

Result vorSetIntegrationTime_M(CALDATA_BLOCK& calData, double dSeconds) {
    VOR_TRY(RequireOpenKind(calData, kIntegratingKinds));
    VOR_TRY(RequireIntegrationTick(calData));
    const double ticks = dSeconds / calData.gCalHeader.dIntTimeResolution;
    VOR_TRY(RequireCountable(ticks));
    // A time chosen by hand need not fit the refresh. Clearing comes after the range check, so a
    // refused value leaves the state as it was.
    ClearFlag(calData.gCalHeader, kIntTimeSynchronised);
    return TarvoSetIntegrationTime_M(calData, RoundToTicks(ticks));
}

Result vorGetIntegrationTime_M(CALDATA_BLOCK& calData, double& dSeconds) {
    VOR_TRY(RequireOpenKind(calData, kIntegratingKinds));
    VOR_TRY(RequireIntegrationTick(calData));
    std::uint32_t ticks = 0;
    VOR_TRY(TarvoGetIntegrationTime_M(calData, ticks));
    dSeconds = ticks * calData.gCalHeader.dIntTimeResolution;
    return VOR_SUCCESS;
}

Result vorSetNumPeriodsToMeasure_M(CALDATA_BLOCK& calData, std::uint16_t usNumPeriods) {
    CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(RequireOpenKind(calData, kNumPeriodsKinds));
    // Only records the number and marks the time as outdated; Synchronise applies it. An unchanged
    // number keeps the flag and avoids setting the time again.
    if (usNumPeriods != header.usPeriods) {
        header.usPeriods = usNumPeriods;
        ClearFlag(header, kIntTimeSynchronised);
    }
    return VOR_SUCCESS;
}

Result vorGetNumPeriodsToMeasure_M(const CALDATA_BLOCK& calData, std::uint16_t& usNumPeriods) {
    VOR_TRY(RequireOpenKind(calData, kNumPeriodsKinds));
    usNumPeriods = calData.gCalHeader.usPeriods;
    return VOR_SUCCESS;
}

Result vorSetLCDTargetTime_M(CALDATA_BLOCK& calData, double dLCDTargetSecs) {
    VOR_TRY(RequireClockPeriod(calData));
    const double ticks = dLCDTargetSecs / calData.gCalHeader.dMeasResolution;
    VOR_TRY(RequireCountable(ticks));
    // Kept in clock ticks, fractions included: 1 s with a clock period of 1 µs is stored as
    // 1,000,000. The instrument is not contacted.
    calData.gCalHeader.dLCDPeriodTarget = ticks;
    return VOR_SUCCESS;
}

Result vorGetLCDTargetTime_M(const CALDATA_BLOCK& calData, double& dLCDTargetSecs) {
    VOR_TRY(RequireClockPeriod(calData));
    dLCDTargetSecs = calData.gCalHeader.dLCDPeriodTarget * calData.gCalHeader.dMeasResolution;
    return VOR_SUCCESS;
}

Result FindRefresh(CALDATA_BLOCK& calData) {
    CalibratorHeader& header = calData.gCalHeader;
    if (HasFlag(header, kRefreshMeasured)) {
        return VOR_SUCCESS;
    }
    double unused = 0;
    // The frequency is not needed from the argument, since the call also keeps it in the header.
    const Result result = vorMeasMonFreqAndSetIntTime_M(calData, header.usPeriods, unused);
    if (result != VOR_SUCCESS) {
        // The integration time or the PLL may still be unset, so the next measurement has to start over.
        ClearFlag(header, kRefreshMeasured);
    }
    // Steady light counts as success because a fallback time was set. The cleared flag makes the
    // next call look for a refresh again.
    return result == VORERR_NO_REFRESH ? VOR_SUCCESS : result;
}

Result Synchronise(CALDATA_BLOCK& calData) {
    const CalibratorHeader& header = calData.gCalHeader;
    if (!kRefreshKinds.Contains(header.gCalType)) {
        return vorSetIntegrationTime_M(calData, kUnsynchronisedSeconds);
    }
    // The refresh is known and only the time is outdated, so it is computed from the stored
    // frequency without measuring again.
    if (HasFlag(header, kRefreshMeasured) && !HasFlag(header, kIntTimeSynchronised)) {
        return IntegrateOver(calData, header.usPeriods, 1 / header.dMonFreq);
    }
    // Returns at once if both flags are set. An unknown refresh is measured even when the time is
    // marked as matching, as that may rest on the assumed 60 Hz.
    return FindRefresh(calData);
}

}  // namespace Corvane::VOR
