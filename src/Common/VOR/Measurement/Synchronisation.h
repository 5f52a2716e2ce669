#pragma once

#include "Common/VOR/Context.h"

// How long a measurement lasts. A CRT's light pulses with its refresh, so a count is only steady over a whole
// number of refresh periods. Times that are negative, not a number or beyond 2³² ticks are `VORERR_RANGE`.
namespace Corvane::VOR {

/// How long a kind that cannot measure the refresh counts a CRT.
inline constexpr double kUnsynchronisedSeconds = 1;

/// Measures the refresh in Hz, sets the integration time to so many of its periods (0 means 100), and tunes
/// the PLL where there is one. With `VORERR_NO_REFRESH` the frequency is 0, and a time has been set all the
/// same: from the last refresh found, or else from 60 Hz.
Result vorMeasMonFreqAndSetIntTime_M(CALDATA_BLOCK& calData, std::uint16_t usNumFields, double& dMonFreq);
/// The same, but leaves the integration time alone.
Result vorMeasureMonitorFrequency_M(CALDATA_BLOCK& calData, double& dMonFreq);

Result vorSetIntegrationTime_M(CALDATA_BLOCK& calData, double dSeconds);
Result vorGetIntegrationTime_M(CALDATA_BLOCK& calData, double& dSeconds);

/// Takes effect with the next automatic measurement.
Result vorSetNumPeriodsToMeasure_M(CALDATA_BLOCK& calData, std::uint16_t usNumPeriods);
Result vorGetNumPeriodsToMeasure_M(const CALDATA_BLOCK& calData, std::uint16_t& usNumPeriods);

// How long a period measurement aims to last: 1 s after opening.
Result vorSetLCDTargetTime_M(CALDATA_BLOCK& calData, double dLCDTargetSecs);
Result vorGetLCDTargetTime_M(const CALDATA_BLOCK& calData, double& dLCDTargetSecs);

/// Measures the refresh unless it is known. Steady light is no failure, and is looked at again next time.
Result FindRefresh(CALDATA_BLOCK& calData);
/// Does whatever is still needed for an integration time of `usPeriods` refresh periods. A kind that cannot
/// measure the refresh gets `kUnsynchronisedSeconds`.
Result Synchronise(CALDATA_BLOCK& calData);

inline constexpr auto vorMeasMonFreqAndSetIntTime = PlainForm<vorMeasMonFreqAndSetIntTime_M>;
inline constexpr auto vorMeasureMonitorFrequency = PlainForm<vorMeasureMonitorFrequency_M>;
inline constexpr auto vorSetIntegrationTime = PlainForm<vorSetIntegrationTime_M>;
inline constexpr auto vorGetIntegrationTime = PlainForm<vorGetIntegrationTime_M>;
inline constexpr auto vorSetNumPeriodsToMeasure = PlainForm<vorSetNumPeriodsToMeasure_M>;
inline constexpr auto vorGetNumPeriodsToMeasure = PlainForm<vorGetNumPeriodsToMeasure_M>;
inline constexpr auto vorSetLCDTargetTime = PlainForm<vorSetLCDTargetTime_M>;
inline constexpr auto vorGetLCDTargetTime = PlainForm<vorGetLCDTargetTime_M>;

}  // namespace Corvane::VOR
