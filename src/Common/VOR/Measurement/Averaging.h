#pragma once

#include "Common/VOR/Context.h"

// The Solen kinds measure by averaging counts. A number of readings below 1 is `VORERR_RANGE`.
namespace Corvane::VOR {

/// Also gives the mean channel values.
Result vorMeasureYxyAvg_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& YxyData, dRGB& dRGBData,
                          std::int16_t sNumAvg);
/// The same over `sNumMeasToAvg` readings.
Result MeasureAveragedYxy(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& Yxy);

// The readings of a measurement. These and the next work on a closed block too.
Result vorSetNumMeasToAvg_M(CALDATA_BLOCK& calData, std::int16_t sNumMeas);
Result vorGetNumMeasToAvg_M(const CALDATA_BLOCK& calData, std::int16_t& sNumMeas);

// The readings of a dark calibration.
Result vorSolenSetNumDarkMeas_M(CALDATA_BLOCK& calData, std::int16_t sNumDarkMeas);
Result vorSetNumDarkMeas_M(CALDATA_BLOCK& calData, std::int16_t sNumDarkMeas);
Result vorGetNumDarkMeas_M(const CALDATA_BLOCK& calData, std::int16_t& sNumDarkMeas);

inline constexpr auto vorMeasureYxyAvg = PlainForm<vorMeasureYxyAvg_M>;
inline constexpr auto vorSetNumMeasToAvg = PlainForm<vorSetNumMeasToAvg_M>;
inline constexpr auto vorGetNumMeasToAvg = PlainForm<vorGetNumMeasToAvg_M>;
inline constexpr auto vorSolenSetNumDarkMeas = PlainForm<vorSolenSetNumDarkMeas_M>;
inline constexpr auto vorSetNumDarkMeas = PlainForm<vorSetNumDarkMeas_M>;
inline constexpr auto vorGetNumDarkMeas = PlainForm<vorGetNumDarkMeas_M>;

}  // namespace Corvane::VOR
