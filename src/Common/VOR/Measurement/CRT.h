#pragma once

#include "Common/VOR/Context.h"

// The colour of a patch, on any colorimeter. They count where they can; the kinds made for LCDs
// (`calTARVO_LCD`, `calRAVIK_5_CL`) are handed on to their own measurements.
namespace Corvane::VOR {

/// Synchronises to the refresh, counts, and times the channels that gave too few counts.
Result vorAutoMeasureYxy_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& YxyData);
/// The same at the current integration time. The Solen kinds still synchronise.
Result vorMeasureYxyEx_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& YxyData);
/// For bright patches: only counts, at the current integration time.
Result vorMeasureYxy_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& YxyData);
/// For dark patches: only times so many edges, on all channels at once unless `sDarkFlag` is 0.
Result vorDarkMeasureYxy_M(CALDATA_BLOCK& calData, std::uint16_t Units, std::uint8_t ucRedPer,
                           std::uint8_t ucGreenPer, std::uint8_t ucBluePer, std::int16_t sDarkFlag,
                           dYxy& YxyData);

// The channel values that would give that colour. `VORERR_RANGE` if its y is 0.
Result vorGetRGBvaluesFromYxy_M(const CALDATA_BLOCK& calData, std::uint16_t usUnits, dYxy dYxySource,
                                dRGB& dRGBResult);
Result vorGetRGBvaluesFromYxyEx_M(const CALDATA_BLOCK& calData, std::uint16_t usUnits, const dYxy& dYxySource,
                                  dRGB& dRGBResult);

inline constexpr auto vorAutoMeasureYxy = PlainForm<vorAutoMeasureYxy_M>;
inline constexpr auto vorMeasureYxyEx = PlainForm<vorMeasureYxyEx_M>;
inline constexpr auto vorMeasureYxy = PlainForm<vorMeasureYxy_M>;
inline constexpr auto vorDarkMeasureYxy = PlainForm<vorDarkMeasureYxy_M>;
inline constexpr auto vorGetRGBvaluesFromYxy = PlainForm<vorGetRGBvaluesFromYxy_M>;
inline constexpr auto vorGetRGBvaluesFromYxyEx = PlainForm<vorGetRGBvaluesFromYxyEx_M>;

}  // namespace Corvane::VOR
